#pragma once

#include "model/OrvelChatInfo.h"
#include "view/class/normal/chat/WidgetMessageItemBase.h"

class QLabel;

// An own chat line: time and "Me" above a pink bubble (or the picture), the avatar on the right.
class WidgetMessageItemRight : public WidgetMessageItemBase
{
    Q_OBJECT
public:
    explicit WidgetMessageItemRight(QWidget *parent = nullptr);

    void bindData(const OrvelChatInfo &info);

    QLabel *labelTime = nullptr;
    QLabel *labelName = nullptr;
    QLabel *labelSendState = nullptr;
    QLabel *labelMessage = nullptr;
    QLabel *labelHead = nullptr;

protected:
    void changeEvent(QEvent *event) override;
};
