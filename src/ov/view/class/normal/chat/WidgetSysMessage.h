#pragma once

#include <QWidget>

class QLabel;

// A grey system line of the chat (a failed picture send, a failed translation).
class WidgetSysMessage : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetSysMessage(QWidget *parent = nullptr);
    void setMessage(const QString &text);

    QLabel *labelSysMsg = nullptr;
};
