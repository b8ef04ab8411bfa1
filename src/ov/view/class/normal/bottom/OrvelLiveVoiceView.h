#pragma once

#include <QWidget>

// The teaching-audio list popup; a plain panel until the list is built.
class OrvelLiveVoiceView : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveVoiceView(QWidget *parent = nullptr);
};
