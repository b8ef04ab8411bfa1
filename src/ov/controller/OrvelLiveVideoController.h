#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;
class OrvelPingThread;

class OrvelLiveVideoController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveVideoController(const QString &name = OrvelViewIds::LIVE_VIDEO);
    ~OrvelLiveVideoController() override;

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
