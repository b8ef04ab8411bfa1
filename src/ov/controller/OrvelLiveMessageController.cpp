/*
 * Runs the message hub from engine signals, two timers and the calls of other controllers.
 * Entering a class fills m_engines with one engine per key, and the engine slots look their sender
 * up in that map: an empty key means the engine was already let go and needs only deleting. While
 * m_active is set, the watchdog refills missing keys. An outgoing message is built once and leaves
 * on several transports under one uuid; incoming copies meet in onMessage, which filters them and
 * lets the first through to the handlers.
 */
#include "controller/OrvelLiveMessageController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpManager.h"
#include "log/OrvelLogger.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelLiveMessageFormat.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"

#include "IOvLiveChannelMessenger.h"
#include "OvLiveEngineManager.h"
#include "OvLiveImAgoraRTM.h"
#include "OvLiveImMQTT.h"
#include "OvLiveImTencent.h"
#include "OvLiveObject.h"

#include <QDateTime>
#include <QDebug>

namespace {

const QString kMqtt = QString::fromLatin1(OrvelLiveMessageController::MQTT_IM);
const QString kTencent = QString::fromLatin1(OrvelLiveMessageController::TENCENT_IM);
const QString kAgoraRtm = QString::fromLatin1(OrvelLiveMessageController::AGORA_RTM_IM);

// Looked up anew at each use instead of being cached. The result is null while nobody is signed
// in, so callers test it.
const OrvelUserInfo *selfUser()
{
    return OrvelSessionData::instance().getSelfUser();
}

} // namespace

OrvelLiveMessageController::OrvelLiveMessageController(const QString &name, Clock clock)
    : OrvelController(name)
    , m_clock(std::move(clock))
{
    // A coarse timer may be off by about 5 percent, here up to 150 ms of 3000, which does not
    // matter for retries.
    m_watchdog.setTimerType(Qt::CoarseTimer);
    m_watchdog.setInterval(kWatchdogIntervalMs);
    connect(&m_watchdog, &QTimer::timeout, this, &OrvelLiveMessageController::onWatchdog);
    // The watchdog runs for the hub's whole life and does nothing until m_active is set. The
    // heartbeat timer is only configured here; the MQTT sign-in starts it.
    m_watchdog.start();
    m_heartbeat.setInterval(kHeartbeatIntervalMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &OrvelLiveMessageController::sendHeartbeat);
    connectLiveEngine();
}

OrvelLiveMessageController::~OrvelLiveMessageController()
{
    // Deletes the engines still in the map. Deleting a child takes it off its parent's list, so
    // the QObject base later frees just the ones that had already left the map.
    qDeleteAll(m_engines);
}

qint64 OrvelLiveMessageController::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void OrvelLiveMessageController::addMessageHandler(IOrvelMessageHandle *handler)
{
    // Null is kept out because the delivery loops call each handler without a test. The hub does
    // not own handlers, so they must stay alive while messages can arrive.
    if (handler)
        m_handlers.append(handler);
}

bool OrvelLiveMessageController::wantsAgoraRtm() const
{
    return OvLiveEngineManager::instance().getCurEngineType() == OV_LIVE_ENGINE_TYPE_1;
}

void OrvelLiveMessageController::onInvalidated()
{
    qInfo() << "OrvelLiveMessageController::onInvalidated()";
    // Snapshot used for outgoing messages and the heartbeat. Incoming messages are compared with
    // the session store's current class id instead.
    m_classId = OrvelSessionData::instance().getClassId();
    // A repeated call is harmless to engines already present, since createImEngine returns early
    // for a key that has one.
    createImEngine(kMqtt);
    createImEngine(kTencent);
    if (wantsAgoraRtm())
        createImEngine(kAgoraRtm);
    m_active = true;
}

void OrvelLiveMessageController::disponse()
{
    if (!m_active)
        return;
    // Cleared first, so the watchdog cannot re-create the engines that are being signed out.
    m_active = false;
    // The map is emptied before the first logout call. An engine that answers at once then finds
    // no key for itself and cannot change the container being walked.
    const QMap<QString, IOvLiveImEngine *> leaving = m_engines;
    m_engines.clear();
    for (IOvLiveImEngine *e : leaving)
        e->logout(); // deleted when it reports onLogout
}

OvLiveImParams OrvelLiveMessageController::makeImParams() const
{
    const OrvelSessionData &store = OrvelSessionData::instance();
    const OrvelUserInfo *self = selfUser();
    OrvelLiveMessageFormat::SignIn in;
    // With nobody signed in, the uid stays empty and the role comes from the helper.
    in.uid = self ? self->uid : QString();
    in.role = self ? self->role : OrvelHelper::getRoleType();
    in.credential = OrvelHttpManager::instance().getSessionId();
    in.brokerUrl = OrvelHelper::getMqttHost();
    in.classId = store.getClassId();
    in.engine1Token = store.getAgoraKeys().token;
    in.engine1AppId = OrvelDeployConfig::instance().engine1AppId();
    in.engine2AppId = OrvelDeployConfig::instance().engine2AppId();
    in.engine2Token = store.getTencentKeys().token;
    in.logDir = OrvelLogger::existingLogDir();
    return OrvelLiveMessageFormat::makeImParams(in);
}

void OrvelLiveMessageController::createImEngine(const QString &key)
{
    if (m_engines.value(key))
        return;
    const OvLiveImParams params = makeImParams();
    IOvLiveImEngine *e = nullptr;
    if (key == kMqtt)
        e = new OvLiveImMQTT;
    else if (key == kTencent)
        e = new OvLiveImTencent;
    else if (key == kAgoraRtm)
        e = new OvLiveImAgoraRTM;
    else
        return;
    // Owned by the hub, so an engine still signing out when the hub goes is freed with it.
    e->setParent(this);
    // Registered before the signals are connected, because the slots find an engine's key by
    // looking the sender up in this map.
    m_engines.insert(key, e);
    // Only ids and the broker address: the record also holds the session credential and tokens.
    qInfo() << "create IM engine" << key << params.clientId << params.host;
    e->setParams(params);
    e->login();
    connect(e, &OvLiveImObject::onLoginSuccess, this, &OrvelLiveMessageController::onEngineLoginSuccess);
    connect(e, &OvLiveImObject::onLoginFail, this, &OrvelLiveMessageController::onEngineLoginFail);
    connect(e, &OvLiveImObject::onLogout, this, &OrvelLiveMessageController::onEngineLogout);
    connect(e, &OvLiveImObject::onMessage, this, &OrvelLiveMessageController::onMessage);
    connect(e, &OvLiveImObject::onForceOffline, this, &OrvelLiveMessageController::onEngineForceOffline);
    connect(e, &OvLiveImObject::onMessageSend, this, &OrvelLiveMessageController::onEngineMessageSend);
    emit engineCreated(key);
}

QString OrvelLiveMessageController::keyOf(QObject *e) const
{
    // Searches by pointer over at most three entries. An empty result means the engine has left
    // the map, or that there was no sender.
    for (auto it = m_engines.constBegin(); it != m_engines.constEnd(); ++it) {
        if (it.value() == e)
            return it.key();
    }
    return QString();
}

void OrvelLiveMessageController::onEngineLoginSuccess()
{
    const QString key = keyOf(sender());
    qInfo() << "IM engine signed in:" << key;
    if (key == kAgoraRtm || key == kTencent) {
        // Walks a copy, so a handler that registers another one during the call does not disturb
        // the loop.
        const QList<IOrvelMessageHandle *> all = m_handlers;
        for (IOrvelMessageHandle *h : all)
            h->onImLoginSuccess();
    } else if (key == kMqtt) {
        if (!m_heartbeat.isActive())
            m_heartbeat.start();
        // Sent at once, as the timer's first beat would come only 10 seconds later.
        sendHeartbeat();
    }
}

void OrvelLiveMessageController::onEngineLoginFail()
{
    QObject *e = sender();
    const QString key = keyOf(e);
    qWarning() << "IM engine sign-in failed:" << key;
    // Emptying the slot is what lets the next watchdog tick try this key again.
    if (!key.isEmpty())
        m_engines.remove(key);
    // The engine is still emitting the signal that led here, so it must not be deleted before
    // control returns to the event loop.
    if (e)
        e->deleteLater();
}

void OrvelLiveMessageController::onEngineLogout()
{
    QObject *e = sender();
    const QString key = keyOf(e);
    qInfo() << "IM engine signed out:" << key;
    // The heartbeat belongs to the MQTT engine alone: the sign-out of another engine leaves it
    // running, and a stale MQTT engine's sign-out does not stop the heartbeat of its successor.
    if (qobject_cast<OvLiveImMQTT *>(e) && (key == kMqtt || !m_engines.value(kMqtt)))
        m_heartbeat.stop();
    if (!key.isEmpty())
        m_engines.remove(key);
    if (e)
        e->deleteLater();
}

void OrvelLiveMessageController::onEngineMessageSend(const QString &uuid)
{
    // The uuid is the one sendMessage returned, so a listener can match the two. Engines report
    // separately, so one message may be confirmed more than once.
    OrvelEvents::dispatch(OrvelEvents::MESSAGE_SEND_SUCCESS, uuid);
}

void OrvelLiveMessageController::onEngineForceOffline()
{
    QObject *e = sender();
    const QString key = keyOf(e);
    if (e)
        e->deleteLater();
    // An engine already let go (a class being left) has nothing left to end.
    if (key.isEmpty())
        return;
    qWarning() << "IM engine forced offline:" << key;
    // Taken out before disponse, which would otherwise also ask this engine, already due for
    // deletion, to log out.
    m_engines.remove(key);
    disponse();
    // The hub may be destroyed while the message is on screen, so the guard is tested before going
    // on.
    QPointer<OrvelLiveMessageController> self(this);
    OrvelMessagePresenter::information(nullptr, tr("Tips"), tr("Your account is logined on another device!"));
    if (!self)
        return;
    OrvelEvents::dispatch(OrvelEvents::FORCE_QUIT_CLASS, OrvelViewIds::LOGIN);
}

void OrvelLiveMessageController::onWatchdog()
{
    if (!m_active)
        return;
    // The else-if chain creates at most one engine per tick. With MQTT and Tencent both missing,
    // MQTT is created now and Tencent on a tick about 3 seconds later.
    if (!m_engines.value(kMqtt))
        createImEngine(kMqtt);
    else if (!m_engines.value(kTencent))
        createImEngine(kTencent);
    else if (!m_engines.value(kAgoraRtm) && wantsAgoraRtm())
        createImEngine(kAgoraRtm);
}

void OrvelLiveMessageController::sendHeartbeat()
{
    auto *mqtt = qobject_cast<OvLiveImMQTT *>(m_engines.value(kMqtt));
    if (!mqtt)
        return;
    const OrvelUserInfo *self = selfUser();
    if (!self)
        return;
    mqtt->sendHeartbeatMessage(OrvelLiveMessageFormat::buildHeartbeatMessage(self->uid, self->role, m_classId).json);
}

// Returns the uuid given to the transports, or an empty string when nothing was sent. The
// recipient argument affects the live channel alone, not the IM engines.
QString OrvelLiveMessageController::sendMessage(int type, const QVariantMap &data, const QString &to)
{
    const OrvelSessionData &store = OrvelSessionData::instance();
    if (!store.isInClass()) {
        qInfo() << "send message out of class !";
        return QString();
    }
    const OrvelUserInfo *self = selfUser();
    if (!self) {
        qWarning() << "send message: nobody is signed in";
        return QString();
    }
    const OrvelUserInfo *teacher = store.getTeacherUser();
    const QString teacherId = teacher ? teacher->uid : QString();
    const OrvelLiveMessageFormat::Built built
        = OrvelLiveMessageFormat::buildMessage(type, data, self->uid, self->role, m_classId);
    qInfo() << "send message type" << type << "id" << built.uuid;

    const QMap<QString, IOvLiveImEngine *> current = m_engines;
    // With teacher "42" known, MQTT and Agora RTM use sendMessage while Tencent sends to "42"
    // directly. Without a known teacher, Tencent uses sendMessage too.
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        if (teacherId.isEmpty() || it.key() != kTencent)
            it.value()->sendMessage(built.json, built.uuid);
        else
            it.value()->sendC2CMessage(built.json, teacherId, built.uuid);
    }
    IOvLiveEngine *live = OvLiveEngineManager::instance().getLiveEngine();
    if (IOvLiveChannelMessenger *messenger = live ? live->channelMessenger() : nullptr) {
        if (to.isEmpty())
            messenger->sendChannelMessage(built.json, built.uuid);
        else
            messenger->sendPeerMessage(to, built.json, built.uuid);
    }
    return built.uuid;
}

void OrvelLiveMessageController::rememberMessageId(const QString &uuid)
{
    const qint64 t = now();
    m_rememberedIds.insert(uuid, t);
    for (auto it = m_rememberedIds.begin(); it != m_rememberedIds.end();) {
        // An id stored at 10000 survives a message accepted at 15000 and goes with one at 15001.
        // The absolute difference also drops ids stored before the clock was set far back.
        if (qAbs(t - it.value()) > kRememberMs)
            it = m_rememberedIds.erase(it);
        else
            ++it;
    }
}

void OrvelLiveMessageController::onMessage(const QString &json)
{
    const OrvelLiveMessageFormat::Received message = OrvelLiveMessageFormat::readMessage(json);
    qInfo() << "OrvelLiveMessageController::onMessage" << json;
    const OrvelSessionData &store = OrvelSessionData::instance();
    if (!store.isInClass()) {
        qInfo() << "onRcv message out of class !";
        return;
    }
    if (!message.parsed) {
        qWarning() << "dropped a message that is not a JSON object";
        return;
    }
    const OrvelUserInfo *self = selfUser();
    // The member's own messages can come back over a transport and must not be handled as someone
    // else's.
    if (self && message.sender == self->uid)
        return;
    // A switch of the RTC engine is accepted whatever class id it carries; other types must match
    // the current class.
    if (message.type == OrvelMessageType::IM_SWITCH_RTC) {
        qInfo() << "receive switch rtc sdk message";
    } else if (message.classId != store.getClassId()) {
        qInfo() << "receive from other class, classid is : " << message.classId;
        return;
    }
    const QVariantMap sender = message.senderMap();
    if (m_rememberedIds.contains(message.uuid))
        return;
    // Remembered before the handlers run, so a second copy that arrives during a handler is
    // already recognised. Messages filtered out earlier are not remembered.
    rememberMessageId(message.uuid);
    const QList<IOrvelMessageHandle *> all = m_handlers;
    for (IOrvelMessageHandle *h : all) {
        if (h->isHandleMessage(message.type))
            h->onRcvMessage(message.type, message.data, sender);
    }
}

void OrvelLiveMessageController::connectLiveEngine()
{
    // Disconnecting first keeps a repeated call from connecting twice, which would deliver each
    // channel message to onMessage two times.
    disconnectLiveEngine();
    IOvLiveEngine *live = OvLiveEngineManager::instance().getLiveEngine();
    if (!live || !live->liveObject())
        return;
    m_liveObject = live->liveObject();
    connect(m_liveObject, &OvLiveObject::onLiveChannelMessage, this, &OrvelLiveMessageController::onMessage);
}

void OrvelLiveMessageController::disconnectLiveEngine()
{
    if (m_liveObject)
        disconnect(m_liveObject, nullptr, this, nullptr);
    m_liveObject = nullptr;
}
