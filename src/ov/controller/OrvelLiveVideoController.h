#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;
class OrvelLiveVideoItem;
struct OrvelUserInfo;
class OrvelPingThread;

class OrvelLiveVideoController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveVideoController(const QString &name = OrvelViewIds::LIVE_VIDEO);
    ~OrvelLiveVideoController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;

    // Called by the video views: the tile shows the member from now on (and the engine draws the
    // member's video into it); unbinding stops the engine drawing into the tile.
    void bindVideoItem(OrvelLiveVideoItem *item, const OrvelUserInfo &user);
    void unbindVideoItem(OrvelLiveVideoItem *item);

    OrvelPingThread *getPingThread() const { return pingThread; }

private:
    void initLiveEngine(const QString &event, const NxAny &data);
    void onDeviceInsert(const QString &event, const NxAny &data);
    void onDeviceOut(const QString &event, const NxAny &data);
    void onSwitchEngine(const QString &event, const NxAny &data);
    void onSendLikeEffect(const QString &event, const NxAny &data);
    IOrvelModel *model = nullptr;
    OrvelPingThread *pingThread = nullptr;
};
