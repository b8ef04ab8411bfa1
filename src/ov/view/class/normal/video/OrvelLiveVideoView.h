#pragma once

#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

class OrvelLiveVideoItem;

// A view holding the two video tiles of a class mode (first: teacher or observer, second: the
// student). attach binds it as the video controller's view and lets the controller choose and
// bind the members; detach releases it. Concrete views call detach-equivalent work themselves:
// the OrvelView base releases the binding on destruction, when getVideoItem can no longer be
// called, so the controller never calls back into a view while releasing it.
class OrvelLiveVideoView : public OrvelView
{
public:
    explicit OrvelLiveVideoView(const QString &name = OrvelViewIds::LIVE_VIDEO)
        : OrvelView(name)
    {
    }

    // false: the first tile (teacher or observer), true: the student's tile.
    virtual OrvelLiveVideoItem *getVideoItem(bool second) = 0;
    virtual void attach() = 0;
    virtual void detach() = 0;
};
