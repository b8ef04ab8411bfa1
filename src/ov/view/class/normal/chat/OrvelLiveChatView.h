#pragma once

#include "model/OrvelChatInfo.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

// What the chat controller shows through: the chat panel implements it and binds itself under the
// chat's view identifier.
class OrvelLiveChatView : public OrvelView
{
public:
    explicit OrvelLiveChatView(const QString &name = OrvelViewIds::LIVE_CHAT)
        : OrvelView(name)
    {
    }

    virtual void addRightMessage(const OrvelChatInfo &info) = 0;
    // localPath: where a received picture is to be cached; empty for text lines.
    virtual void addLeftMessage(const OrvelChatInfo &info, const QString &localPath) = 0;
    virtual void addSysMessage(const OrvelChatInfo &info) = 0;
    // Adds the text to the chat input as plain text.
    virtual void appendTranslateText(const QString &text) = 0;
};
