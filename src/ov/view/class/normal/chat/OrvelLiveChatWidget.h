#pragma once

#include <QStringList>
#include <QWidget>

// The chat panel beside the courseware; a plain panel until the chat is built.
class OrvelLiveChatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveChatWidget(QWidget *parent = nullptr);
signals:
    void sigImageViewer(QStringList sltChatImages, int nCurIndex);
};
