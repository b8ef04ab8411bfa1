#include "controller/OrvelLiveVideoController.h"

#include "app/OrvelEvents.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelDeployConfig.h"

#include "OvLiveEngineManager.h"

#include <QDebug>

OrvelLiveVideoController::OrvelLiveVideoController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
    pingThread = new OrvelPingThread(this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE, &OrvelLiveVideoController::initLiveEngine, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DEVICE_INSERT_EVENT, &OrvelLiveVideoController::onDeviceInsert, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DEVICE_OUT_EVENT, &OrvelLiveVideoController::onDeviceOut, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVideoController::onSwitchEngine, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SEND_LIKE_EFFECT, &OrvelLiveVideoController::onSendLikeEffect, this);
}

OrvelLiveVideoController::~OrvelLiveVideoController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE, &OrvelLiveVideoController::initLiveEngine, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DEVICE_INSERT_EVENT, &OrvelLiveVideoController::onDeviceInsert, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DEVICE_OUT_EVENT, &OrvelLiveVideoController::onDeviceOut, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVideoController::onSwitchEngine, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SEND_LIKE_EFFECT, &OrvelLiveVideoController::onSendLikeEffect, this);
}

void OrvelLiveVideoController::initLiveEngine(const QString &, const NxAny &)
{
    IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine();
    if (!engine || engine->isInited())
        return;
    OvLiveInitParams params;
    const auto &deploy = OrvelDeployConfig::instance();
    params.appId = OvLiveEngineManager::instance().getCurEngineType() == 1 ? deploy.engine1AppId() : deploy.engine2AppId();
    params.brokerHost = deploy.mqttHost();
    params.brokerPort = deploy.mqttPort();
    if (!engine->init(params)) {
        qWarning() << "live engine init failed, type" << int(engine->engineType());
        return;
    }
    engine->start();
}

void OrvelLiveVideoController::onDeviceInsert(const QString &, const NxAny &)
{
}

void OrvelLiveVideoController::onDeviceOut(const QString &, const NxAny &)
{
}

void OrvelLiveVideoController::onSwitchEngine(const QString &, const NxAny &)
{
}

void OrvelLiveVideoController::onSendLikeEffect(const QString &, const NxAny &)
{
}

void OrvelLiveVideoController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
}

void OrvelLiveVideoController::releaseView()
{
    OrvelController::releaseView();
}

void OrvelLiveVideoController::bindVideoItem(OrvelLiveVideoItem *, const OrvelUserInfo &)
{
}

void OrvelLiveVideoController::unbindVideoItem(OrvelLiveVideoItem *)
{
}
