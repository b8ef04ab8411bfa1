#include "controller/OrvelLiveMessageController.h"

#include "utils/OrvelSessionData.h"

#include "OvLiveEngineManager.h"
#include "OvLiveObject.h"

#include <QDebug>

OrvelLiveMessageController::OrvelLiveMessageController(const QString &name)
    : OrvelController(name)
{
    watchdog.setInterval(kWatchdogIntervalMs);
    connect(&watchdog, &QTimer::timeout, this, &OrvelLiveMessageController::onWatchdog);
    watchdog.start();
    heartbeat.setInterval(kHeartbeatIntervalMs);
    connect(&heartbeat, &QTimer::timeout, this, &OrvelLiveMessageController::onHeartbeat);
    connectLiveEngine();
}

OrvelLiveMessageController::~OrvelLiveMessageController() = default;

void OrvelLiveMessageController::addMessageHandler(IOrvelMessageHandle *handler)
{
    if (handler)
        handlers.append(handler);
}

QString OrvelLiveMessageController::sendMessage(int type, const QVariantMap &data, const QString &to)
{
    Q_UNUSED(data)
    Q_UNUSED(to)
    if (!OrvelSessionData::instance().isInClass()) {
        qInfo() << "send message out of class !";
        return QString();
    }
    // No IM engine is signed in yet: nothing was sent, so there is no message id to report.
    qWarning() << "send message: no messaging engine for type" << type;
    return QString();
}

void OrvelLiveMessageController::onInvalidated()
{
}

void OrvelLiveMessageController::disponse()
{
    heartbeat.stop();
}

void OrvelLiveMessageController::connectLiveEngine()
{
    disconnectLiveEngine();
    IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine();
    if (!engine || !engine->liveObject())
        return;
    liveObject = engine->liveObject();
    connect(liveObject, &OvLiveObject::onLiveChannelMessage, this, &OrvelLiveMessageController::onChannelMessage);
}

void OrvelLiveMessageController::disconnectLiveEngine()
{
    if (liveObject)
        disconnect(liveObject, nullptr, this, nullptr);
    liveObject = nullptr;
}

void OrvelLiveMessageController::onChannelMessage(const QString &json)
{
    // Messages count only inside a class; out of class they are dropped unread.
    if (!OrvelSessionData::instance().isInClass())
        return;
    Q_UNUSED(json)
}

void OrvelLiveMessageController::onWatchdog()
{
    // Re-creates a missing IM engine while in class; out of class there is nothing to watch.
}

void OrvelLiveMessageController::onHeartbeat()
{
}
