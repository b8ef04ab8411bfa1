#pragma once

#include "model/OrvelChatInfo.h"
#include "view/class/normal/chat/WidgetMessageItemBase.h"

class QLabel;

// Another member's chat line: avatar on the left, name and time above a white bubble (or the
// picture, fetched into the cache).
class WidgetMessageItemLeft : public WidgetMessageItemBase
{
    Q_OBJECT
public:
    explicit WidgetMessageItemLeft(QWidget *parent = nullptr);

    // localPath: where a received picture is cached.
    void bindData(const OrvelChatInfo &info, const QString &localPath);

    QLabel *labelHead = nullptr;
    QLabel *labelName = nullptr;
    QLabel *labelTime = nullptr;
    QLabel *labelMessage = nullptr;
};
