#pragma once

#include "model/OrvelUserInfo.h"

class IOvLiveVideoView;
class OrvelLiveVideoSignals;

// A video tile: shows one member's picture, name, likes and state. Concrete tiles are QWidgets;
// the video controller maps them to members and hands their render view to the live engine.
class OrvelLiveVideoItem
{
public:
    virtual ~OrvelLiveVideoItem() = default;

    // Speaking level, 0 to 100.
    virtual void setAudioLevel(int level) = 0;
    // The tile keeps its own copy of the record and redraws from it.
    virtual void updateUserInfo(const OrvelUserInfo &info) = 0;
    virtual OrvelUserInfo userInfo() const = 0;
    // Where the engine draws this member's video; null when the tile has no picture.
    virtual IOvLiveVideoView *renderView() = 0;
    // Owned by the tile; never null.
    virtual OrvelLiveVideoSignals *videoSignals() = 0;
};
