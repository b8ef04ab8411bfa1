/*
 * Drives the two video tiles of a class and the live engine behind them. Engine signals, received
 * messages, tile buttons and application events end in slots that mostly change a member's record
 * in the session store, redraw that member's tile and, where needed, tell the engine or the other
 * members. onInvalidated is the central step: it picks who fills the first tile, binds both tiles
 * and joins the channel. It needs the view from setupView, and video needs the engine from
 * connectLiveEngine. Failed device reports are kept as URLs and sent again when the network
 * returns.
 */
#include "controller/OrvelLiveVideoController.h"

#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelLiveClassController.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "log/OrvelLogger.h"
#include "model/OrvelLikeEffectInfo.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelUserInfo.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTeacherCheck.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/prize/OrvelLivePrizeView.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"
#include "view/class/normal/video/OrvelLiveVideoView.h"

#include "IOvMediaBackend.h"
#include "OvLiveEngineManager.h"
#include "OvMediaBackend.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

using namespace OrvelMessageType;

// Milliseconds until slot_setAdminView looks again. It must not be set below kAdminViewMinDelayMs,
// or that slot turns its own timer away as too early.
int OrvelLiveVideoController::adminViewDelayMs = 2500;

namespace {

// Values of the "type" field in a device state message, so sender and receiver must agree on them.
// They are compared for equality, not combined as flags.
constexpr int kTypePaint = 1;
constexpr int kTypeMic = 8;
constexpr int kTypeHandControl = 32;
// Device kinds in the engine's mute signal, a separate numbering: the microphone is 1 here but 8
// in the messages above.
constexpr int kKindCamera = 3;
constexpr int kKindMic = 1;

OrvelLiveVideoController::SoundPlayer &soundPlayer()
{
    // One player for all controller instances, empty until a test sets it; playJoinSound then uses
    // the media backend.
    static OrvelLiveVideoController::SoundPlayer player;
    return player;
}

OrvelSessionData &store()
{
    return OrvelSessionData::instance();
}

bool isOwn(const OrvelUserInfo *user)
{
    const OrvelUserInfo *self = store().getSelfUser();
    // False when either record is missing, so an unknown member is not taken for the own user.
    return user && self && user->uid == self->uid;
}

QString ownUid()
{
    const OrvelUserInfo *self = store().getSelfUser();
    return self ? self->uid : QString();
}

int ownRole()
{
    const OrvelUserInfo *self = store().getSelfUser();
    return self ? self->role : -1;
}

bool teacherInChannel()
{
    const OrvelUserInfo *teacher = store().getTeacherUser();
    return teacher && teacher->inChannel;
}

// The engine takes member ids as numbers: anything else would become uid 0 and share a picture.
bool numericUid(const QString &uid, quint64 *value)
{
    // Nineteen digits at most reach 9999999999999999999, which still fits an unsigned 64-bit
    // number. Signs, letters and an empty id fail the match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    if (!digits.match(uid).hasMatch())
        return false;
    bool ok = false;
    *value = uid.toULongLong(&ok);
    return ok;
}

QString clamped(const QString &text, int maxLength)
{
    // Bounds text that other members send before it reaches a record or the log. The length counts
    // UTF-16 units.
    return text.size() > maxLength ? text.left(maxLength) : text;
}

} // namespace

OrvelLiveVideoController::OrvelLiveVideoController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
    connectLiveEngine();
    // The dispatcher is given this object's pointer, so a handler registered here needs its
    // matching removal in the destructor.
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE,
                                                    &OrvelLiveVideoController::initLiveEngine, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DEVICE_INSERT_EVENT,
                                                    &OrvelLiveVideoController::onDeviceInsert, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DEVICE_OUT_EVENT,
                                                    &OrvelLiveVideoController::onDeviceOut, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_ENGINE,
                                                    &OrvelLiveVideoController::onSwitchEngine, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SEND_LIKE_EFFECT,
                                                    &OrvelLiveVideoController::onSendLikeEffect, this);
    pingThread = new OrvelPingThread(this);
    // Queued, so the result is handled in the controller's own thread and not in the thread that
    // pings.
    connect(pingThread, &OrvelPingThread::sigPingFinished, this, &OrvelLiveVideoController::onPingResult,
            Qt::QueuedConnection);
}

OrvelLiveVideoController::~OrvelLiveVideoController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::HTTP_LOGIN_COMPLETE,
                                                    &OrvelLiveVideoController::initLiveEngine, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DEVICE_INSERT_EVENT,
                                                    &OrvelLiveVideoController::onDeviceInsert, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DEVICE_OUT_EVENT,
                                                    &OrvelLiveVideoController::onDeviceOut, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_ENGINE,
                                                    &OrvelLiveVideoController::onSwitchEngine, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SEND_LIKE_EFFECT,
                                                    &OrvelLiveVideoController::onSendLikeEffect, this);
    // The request may outlive the controller, and its answer must not reach a destroyed object.
    if (pendingLikeRequest)
        pendingLikeRequest->disconnect(this);
    // The thread object is a child and is deleted by the QObject base afterwards. Destroying a
    // QThread that still runs ends the program, so it is stopped and waited for here.
    pingThread->stopPing();
    pingThread->wait();
}

void OrvelLiveVideoController::setClockForTesting(Clock testClock)
{
    clock = std::move(testClock);
}

void OrvelLiveVideoController::setSoundPlayerForTesting(SoundPlayer player)
{
    // Changes the player shared by all instances, so a test should pass an empty one afterwards to
    // restore normal playback.
    soundPlayer() = std::move(player);
}

void OrvelLiveVideoController::setPingHostForTesting(const QString &host)
{
    pingHost = host;
}

qint64 OrvelLiveVideoController::now() const
{
    // The injected clock also governs the ping interval, the observer's delayed view and the time
    // stamp in reports.
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

// ---- messages -------------------------------------------------------------------------------

bool OrvelLiveVideoController::isHandleMessage(int type)
{
    // The hub asks this before delivering, so a type added to the switch in onRcvMessage must be
    // added here as well.
    return type == IM_USER_ENTER || type == IM_DEVICE_STATE || type == IM_LIKE || type == IM_LEAVE_NOTICE;
}

void OrvelLiveVideoController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    const QString senderId = sender.value(QStringLiteral("userId")).toString();
    switch (type) {
    case IM_USER_ENTER: {
        // An empty id means the own user only for engine signals; here it would re-run the own entry.
        if (senderId.isEmpty()) {
            qWarning() << "user enter without sender dropped";
            return;
        }
        const QString name = data.value(QStringLiteral("userInfo")).toMap().value(QStringLiteral("name")).toString();
        // False marks an entry learned from a message: the member may be in the class without
        // having reached the engine's channel yet.
        onRcvUserEnter(senderId, clamped(name, kMaxNameLength), false);
        return;
    }
    case IM_DEVICE_STATE:
    case IM_LIKE:
    case IM_LEAVE_NOTICE:
        // Only the teacher (or the administrator's tools) may set states, give likes or leave notices.
        if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
            qWarning() << "message" << type << "from a member who is not the teacher dropped:" << senderId;
            return;
        }
        if (type == IM_DEVICE_STATE)
            onRcvDeviceState(data);
        else if (type == IM_LIKE)
            onRcvLike(data);
        else
            onRcvMemberMessage(data);
        return;
    default:
        return;
    }
}

QString OrvelLiveVideoController::sendDeviceState(const QString &uid, int type, bool enabled)
{
    // The state goes out as "enabled", the opposite of the muted flags in the records. Muting a
    // microphone is type 8 with enabled 0. The member concerned is named by "uid" in the data,
    // while the recipient argument stays empty.
    return sendMessage(IM_DEVICE_STATE,
                       {{QStringLiteral("classid"), store().getClassId()},
                        {QStringLiteral("enabled"), enabled ? 1 : 0},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("uid"), uid}},
                       QString());
}

// ---- engine ---------------------------------------------------------------------------------

void OrvelLiveVideoController::initLiveEngine(const QString &, const NxAny &)
{
    // The manager may hold another engine by now, for example after a switch; the signals must
    // then move to it before it is set up.
    if (!engine || engine != OvLiveEngineManager::instance().getLiveEngine())
        connectLiveEngine();
    // Setup happens once per engine, so repeated logins or switches back to a prepared engine end
    // here.
    if (!engine || engine->isInited())
        return;
    OvLiveInitParams params;
    const auto &deploy = OrvelDeployConfig::instance();
    params.appId
        = OvLiveEngineManager::instance().getCurEngineType() == 1 ? deploy.engine1AppId() : deploy.engine2AppId();
    // The engine's channel runs over the class's broker.
    params.brokerHost = deploy.mqttHost();
    params.brokerPort = deploy.mqttPort();
    if (!engine->init(params)) {
        qWarning() << "live engine init failed, type" << int(engine->engineType());
        return;
    }
    engine->start();
}

void OrvelLiveVideoController::connectLiveEngine()
{
    // The old engine is released first, so its signals cannot reach this controller beside the new
    // one's.
    if (engine)
        disconnectLiveEngine();
    engine = OvLiveEngineManager::instance().getLiveEngine();
    if (!engine)
        return;
    // Given here, ahead of the init call in initLiveEngine. Engine type 1 gets a log path of its
    // own, the others the general log directory.
    engine->setLogPath(OvLiveEngineManager::instance().getCurEngineType() == 1
                           ? OrvelLogger::instance().getAgoraLogPath()
                           : OrvelLogger::instance().getLogDir());
    OvLiveObject *live = engine->liveObject();
    // Kept so that disconnectLiveEngine can cut the signals without asking the engine for the
    // object again.
    liveObject = live;
    if (!live)
        return;
    connect(live, &OvLiveObject::onLiveInvalidated, this, &OrvelLiveVideoController::onLiveInvalidated);
    connect(live, &OvLiveObject::onLiveInvalidateFail, this, &OrvelLiveVideoController::onLiveInvalidateFail);
    connect(live, &OvLiveObject::onLiveJoinSuccess, this, &OrvelLiveVideoController::onLiveJoinSuccess);
    connect(live, &OvLiveObject::onLiveUserLeave, this, &OrvelLiveVideoController::onLiveUserLeave);
    connect(live, &OvLiveObject::onLiveForceOffline, this, &OrvelLiveVideoController::onLiveForceOffline);
    connect(live, &OvLiveObject::onLiveDeviceMute, this, &OrvelLiveVideoController::onLiveDeviceMute);
    connect(live, &OvLiveObject::onLiveVolumeChange, this, &OrvelLiveVideoController::onLiveVolumeChange);
    connect(live, &OvLiveObject::onLiveNetworkDisconnected, this, &OrvelLiveVideoController::onLiveNetworkDisconnected);
    connect(live, &OvLiveObject::onLiveNetworkQuality, this, &OrvelLiveVideoController::onLiveNetworkQuality);
    connect(live, &OvLiveObject::onHighCpuWarning, this, &OrvelLiveVideoController::onHighCpuWarning);
    connect(live, &OvLiveObject::onSDKDeviceError, this, &OrvelLiveVideoController::onSDKDeviceError);
    connect(live, &OvLiveObject::onLiveNetworkResume, this, &OrvelLiveVideoController::onLiveNetworkResume);
}

void OrvelLiveVideoController::disconnectLiveEngine()
{
    if (liveObject)
        liveObject->disconnect(this);
    liveObject = nullptr;
    // The tiles stop showing this engine's video; the next engine binds them again.
    if (engine) {
        for (const MappedItem &mapped : qAsConst(videoItems)) {
            if (mapped.guard)
                unbindVideoItem(mapped.item);
        }
    }
    // The membership belonged to the old engine. With the flag left set, joinChannel would return
    // early and the next engine would not join.
    if (OrvelUserInfo *self = store().getSelfUser())
        self->inChannel = false;
    // Cleared last, because unbindVideoItem does nothing without an engine.
    engine = nullptr;
}

void OrvelLiveVideoController::onLiveInvalidated()
{
    qInfo() << "live engine init success";
}

void OrvelLiveVideoController::onLiveInvalidateFail(const QString &reason)
{
    qWarning().noquote() << "live engine init fail, reson : " + reason;
}

void OrvelLiveVideoController::onLiveForceOffline()
{
}

void OrvelLiveVideoController::onSwitchEngine(const QString &event, const NxAny &data)
{
    // An engine made by the switch is new: set it up before joining the class on it.
    initLiveEngine(event, data);
    onInvalidated();
}

void OrvelLiveVideoController::disponse()
{
    // Leaves the channel but does not touch the own inChannel flag; onLiveUserLeave and
    // disconnectLiveEngine clear it.
    if (engine && engine->isInChannel())
        engine->leaveChannel();
}

// ---- view and tiles -------------------------------------------------------------------------

void OrvelLiveVideoController::setupView(IOrvelView *newView)
{
    OrvelController::setupView(newView);
    // Modes 0 to 2 are accepted. Any other mode, or a view without tiles, returns before the
    // previous view's signals and pointers are changed.
    const int mode = store().getClassMode();
    if (mode < 0 || mode > 2) {
        qWarning() << "video view for unknown class mode" << mode << "ignored";
        return;
    }
    auto *candidate = dynamic_cast<OrvelLiveVideoView *>(newView);
    if (!candidate) {
        qWarning() << "video controller bound to a view without video tiles";
        return;
    }
    // The old tiles are cut off before the new ones are connected, so buttons of a replaced view
    // no longer act on members.
    disconnectVideoItemSignals();
    videoView = candidate;
    // The mode of the bound view is remembered because the store's class mode may change before
    // the next view arrives; isNormalTile relies on this one.
    videoViewMode = mode;
    if (mode == 1) {
        // The award stage shows both members' records beside their tiles.
        if (auto *award = dynamic_cast<OrvelLivePrizeView *>(newView)) {
            if (const OrvelUserInfo *teacher = store().getTeacherUser())
                award->updateTeacherInfo(*teacher);
            if (const OrvelUserInfo *student = store().getStudentUser())
                award->updateStudentInfo(*student);
        }
    } else if (mode == 2) {
        // The full view names the student under the small picture.
        auto *full = dynamic_cast<OrvelLiveFullView *>(newView);
        const OrvelUserInfo *student = store().getStudentUser();
        if (full && student) {
            full->setPraiseCount(student->likeCount);
            full->setUserName(student->nickname);
        }
    }
    // False asks for the first tile, which shows the teacher or the observer; true asks for the
    // student's tile.
    connectVideoItemSignals(videoView->getVideoItem(false));
    connectVideoItemSignals(videoView->getVideoItem(true));
}

void OrvelLiveVideoController::releaseView()
{
    OrvelController::releaseView();
    if (!videoView)
        return;
    // The view may be half destroyed here (its base releases the binding): only the tiles, which
    // are checked through their guards, are touched, never the view.
    disconnectVideoItemSignals();
    for (const MappedItem &mapped : qAsConst(videoItems)) {
        if (mapped.guard)
            unbindVideoItem(mapped.item);
    }
    videoItems.clear();
    videoView = nullptr;
    // With -1, isNormalTile is false for everyone, so no like effect is aimed at a view that has
    // gone.
    videoViewMode = -1;
    pingThread->stopPing();
}

void OrvelLiveVideoController::connectVideoItemSignals(OrvelLiveVideoItem *item)
{
    OrvelLiveVideoSignals *sig = item ? item->videoSignals() : nullptr;
    if (!sig)
        return;
    // The unique connection type matters when the same tile is connected twice: a second
    // connection would run each button action two times.
    connect(sig, &OrvelLiveVideoSignals::onCameraMuteChanged, this, &OrvelLiveVideoController::onCameraMuteChanged,
            Qt::UniqueConnection);
    connect(sig, &OrvelLiveVideoSignals::onMicphoneMuteChanged, this, &OrvelLiveVideoController::onMicphoneMuteChanged,
            Qt::UniqueConnection);
    connect(sig, &OrvelLiveVideoSignals::onPaintMuteChanged, this, &OrvelLiveVideoController::onPaintMuteChanged,
            Qt::UniqueConnection);
    connect(sig, &OrvelLiveVideoSignals::sigVideoWidgetCut, this, &OrvelLiveVideoController::onVideoWidgetCut,
            Qt::UniqueConnection);
    connect(sig, &OrvelLiveVideoSignals::sigHandControlMuteChanged, this,
            &OrvelLiveVideoController::onHandControlMuteChanged, Qt::UniqueConnection);
    connectedSignals.append(sig);
}

void OrvelLiveVideoController::disconnectVideoItemSignals()
{
    for (const QPointer<OrvelLiveVideoSignals> &sig : qAsConst(connectedSignals)) {
        // A tile may have been destroyed since it was connected, so the pointer is tested before
        // it is used.
        if (sig)
            sig->disconnect(this);
    }
    connectedSignals.clear();
}

OrvelLiveVideoItem *OrvelLiveVideoController::videoItemOf(const QString &uid) const
{
    const auto it = videoItems.constFind(uid);
    // The item is a raw pointer. Its guard, taken from the tile's signals object, tells whether
    // the tile still exists; once that is gone the pointer must not be used, and the member counts
    // as having no tile.
    return it != videoItems.constEnd() && it->guard ? it->item : nullptr;
}

void OrvelLiveVideoController::bindVideoItem(OrvelLiveVideoItem *item, const OrvelUserInfo &user)
{
    if (!item || user.uid.isEmpty())
        return;
    auto it = videoItems.find(user.uid);
    // Mapped even while no engine is set, so record changes already reach the tile. An entry whose
    // guard is gone is replaced, a living one is kept.
    if (it == videoItems.end() || !it->guard)
        videoItems.insert(user.uid, MappedItem{item, item->videoSignals()});
    if (!engine)
        return;
    // The own picture needs no numeric id, so this test comes before the conversion.
    if (user.uid == ownUid()) {
        engine->setupLocalVideo(item->renderView());
        return;
    }
    quint64 uid = 0;
    if (!numericUid(user.uid, &uid)) {
        qWarning() << "member id is not numeric, tile left without video:" << clamped(user.uid, kMaxNameLength);
        return;
    }
    engine->setupRemoteVideo(item->renderView(), uid);
}

void OrvelLiveVideoController::unbindVideoItem(OrvelLiveVideoItem *item)
{
    if (!item || !engine)
        return;
    // The member is read from the tile's own record, which bindAndShow filled in. A tile that has
    // shown nobody has an empty uid and nothing to release.
    const QString uid = item->userInfo().uid;
    if (uid.isEmpty())
        return;
    if (uid == ownUid()) {
        // A null view detaches the picture, so the engine no longer draws into a tile that may be
        // about to go.
        engine->setupLocalVideo(nullptr);
        return;
    }
    quint64 number = 0;
    if (numericUid(uid, &number))
        engine->setupRemoteVideo(nullptr, number);
}

void OrvelLiveVideoController::refreshUser(const OrvelUserInfo *user)
{
    if (!user)
        return;
    // A member without a living tile keeps the changed record and nothing is drawn.
    if (OrvelLiveVideoItem *item = videoItemOf(user->uid))
        item->updateUserInfo(*user);
}

bool OrvelLiveVideoController::bindAndShow(OrvelLiveVideoItem *item, const OrvelUserInfo *user)
{
    // Without the member's record the tile stays unbound.
    if (!item || !user)
        return false;
    bindVideoItem(item, *user);
    // This also stores the uid in the tile, which unbindVideoItem later needs to find the right
    // picture.
    item->updateUserInfo(*user);
    return true;
}

// Runs on entering a class, after an engine switch and at each accepted member entry, so it must
// bear repetition. The first tile shows the teacher when in the channel, otherwise an observer who
// is in the channel, otherwise the teacher's record. Without a view it stops before binding or
// joining.
void OrvelLiveVideoController::onInvalidated()
{
    // Starts the ping interval anew, so poor quality values right after entering do not trigger a
    // ping.
    lastPingAt = now();
    if (!videoView)
        return;
    // Shared with slot_setAdminView, which binds the same first tile and may join as well.
    QMutexLocker lock(&mutex);
    const OrvelUserInfo *teacher = store().getTeacherUser();
    const OrvelUserInfo *student = store().getStudentUser();
    const OrvelUserInfo *admin = store().getAdminUser();
    const OrvelUserInfo *self = store().getSelfUser();
    const OrvelUserInfo *first = teacher;
    if (teacher && teacher->inChannel) {
        first = teacher;
    } else if (!admin || !admin->inChannel) {
        first = teacher;
    } else if (self && self->role == OrvelRole::ADMIN && !self->inChannel) {
        // The observer's own join is still on its way: show the teacher and look again later.
        first = teacher;
        adminViewArmedAt = now();
        QTimer::singleShot(adminViewDelayMs, this, &OrvelLiveVideoController::slot_setAdminView);
    } else {
        first = admin;
    }
    bindAndShow(videoView->getVideoItem(false), first);
    bindAndShow(videoView->getVideoItem(true), student);
    // Does nothing once the own user is in the channel, so repeated runs merely rebind the tiles.
    joinChannel();
}

void OrvelLiveVideoController::slot_setAdminView()
{
    QMutexLocker lock(&mutex);
    // Arming again overwrites adminViewArmedAt, so a timer left from an earlier arming can be
    // turned away here while the latest one does the work.
    if (now() - adminViewArmedAt < kAdminViewMinDelayMs) {
        qWarning() << "OrvelLiveVideoController::slot_setAdminView time is not correct.";
        return;
    }
    // Decided afresh, since the teacher may have arrived during the delay. A missing record leaves
    // the tile as it is, because bindAndShow refuses null.
    const OrvelUserInfo *member = teacherInChannel() ? store().getTeacherUser() : store().getAdminUser();
    if (!videoView) {
        qCritical() << "OrvelLiveVideoController::slot_setAdminView liveVideoView is null.";
        return;
    }
    OrvelLiveVideoItem *item = videoView->getVideoItem(false);
    if (!item) {
        qCritical() << "OrvelLiveVideoController::slot_setAdminView videoItem_1 is null.";
        return;
    }
    bindAndShow(item, member);
    joinChannel();
}

void OrvelLiveVideoController::joinChannel()
{
    OrvelUserInfo *self = store().getSelfUser();
    if (!self || self->inChannel || !engine)
        return;
    // Set before the engine confirms, so a second call while the join is under way does not join
    // again.
    self->inChannel = true;
    OvLiveJoinParams params;
    params.userId = self->uid;
    params.channelId = store().getClassId();
    // Engine type 1 uses the Agora media key and a capture mode; the other type uses the Tencent
    // media key.
    if (OvLiveEngineManager::instance().getCurEngineType() == 1) {
        params.agoraMediaKey = store().getAgoraKeys().mediaKey;
        params.captureMode = OrvelHelper::getCaptureMode();
    } else {
        params.tencentMediaKey = store().getTencentKeys().mediaKey;
    }
    // Mute settings are reset before the join, so those left over from earlier use of the engine
    // do not carry into this class.
    engine->muteLocalVideo(false);
    engine->muteLocalAudio(false);
    engine->joinChannel(params);
    engine->startLocalStream();
}

// ---- members --------------------------------------------------------------------------------

OrvelUserInfo *OrvelLiveVideoController::joinUser(const QString &userId, const QString &name, bool isEngineJoin)
{
    // A known member keeps its role and its nickname if it has one. Only an engine join sets the
    // presence flags; an entry message does not prove the member is in the channel.
    if (OrvelUserInfo *user = store().getUser(userId)) {
        if (isEngineJoin) {
            user->joined = true;
            user->inClass = true;
            user->inChannel = true;
        }
        if (user->nickname.isEmpty())
            user->nickname = name;
        return user;
    }
    OrvelUserInfo user;
    user.uid = userId;
    user.nickname = name;
    // A member the store does not know is entered with the observer role. A join reported by the
    // engine alone brings no name, so the nickname can be empty until an entry message fills it.
    user.role = OrvelRole::ADMIN;
    user.likeCount = 0;
    user.networkLevel = 0;
    user.inClass = true;
    user.joined = isEngineJoin;
    user.inChannel = isEngineJoin;
    user.handControlMuted = true;
    store().addUser(user);
    // Returns the store's record, because callers keep changing it; the local one ends with this
    // function.
    return store().getUser(userId);
}

// Serves both the engine's join signal and the entry message. An empty id means the own user. The
// order matters: the record is created or updated first, then the tiles are rebound, and the
// states are sent last.
void OrvelLiveVideoController::onRcvUserEnter(const QString &userId, const QString &name, bool isEngineJoin)
{
    if (!videoView)
        return;
    const QString uid = userId.isEmpty() ? ownUid() : userId;
    if (uid.isEmpty())
        return;
    OrvelUserInfo *user = joinUser(uid, name, isEngineJoin);
    if (!user)
        return;
    const OrvelUserInfo *teacher = store().getTeacherUser();
    const OrvelUserInfo *student = store().getStudentUser();
    const int role = ownRole();
    // An observer stops sending picture and sound once the teacher is in the channel. This covers
    // the teacher joining after the observer as well as the observer joining a taught class.
    if (role == OrvelRole::ADMIN && isEngineJoin && engine && (user == teacher || teacherInChannel())) {
        engine->muteLocalVideo(true);
        engine->muteLocalAudio(true);
        OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("Teacher already join the class !"));
    }
    // The newcomer may change who belongs in the first tile, for instance the teacher taking it
    // from the observer.
    onInvalidated();
    // The teacher's entry sends "painting enabled" for the student. Comparing pointers works
    // because both come from the store.
    if (user == teacher && student)
        sendDeviceState(student->uid, kTypePaint, true);
    if (user == student && role == OrvelRole::TEACHER) {
        // A student who (re)enters learns the states the teacher set for it and where the class is.
        if (student->micMuted)
            sendDeviceState(student->uid, kTypeMic, false);
        if (student->paintMuted)
            sendDeviceState(student->uid, kTypePaint, false);
        // Sent whether muted or not, unlike the microphone and painting states above, which are
        // sent only when muted.
        sendDeviceState(student->uid, kTypeHandControl, !student->handControlMuted);
        sendMessage(
            IM_CLASS_MODE,
            {{QStringLiteral("classid"), store().getClassId()}, {QStringLiteral("type"), store().getClassMode()}},
            QString());
        sendCurPageMessage();
    } else if (user->role == OrvelRole::ADMIN && role == OrvelRole::TEACHER) {
        // An observer who comes in receives just the current page, not the student's device states
        // or the class mode.
        sendCurPageMessage();
    }
    // Answers a newcomer in the channel with the own entry, so the newcomer learns who is here.
    // Entries learned from messages are not answered; otherwise two clients would keep answering
    // each other.
    if (isEngineJoin && uid != ownUid())
        sendMessage(IM_USER_ENTER, OrvelLiveClassController::userEnterData(), QString());
    if (role == OrvelRole::ADMIN && !isEngineJoin && teacherInChannel())
        qWarning() << "The teacher is in class now.";
}

void OrvelLiveVideoController::sendCurPageMessage()
{
    auto *courseware
        = dynamic_cast<OrvelLiveCoursewareModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::LIVE_COURSEWARE));
    // The model's page goes out as prePage and the next number as toPage: page 4 gives 4 and 5.
    // Without a courseware model the pair is 0 and 1.
    const int page = courseware ? courseware->getCurCoursewarePage() : 0;
    const QString classId = store().getClassId();
    sendMessage(IM_PAGE_CHANGE,
                {{QStringLiteral("classid"), classId},
                 {QStringLiteral("mtlid"), store().getClassMaterial(classId).mid},
                 {QStringLiteral("prePage"), page},
                 {QStringLiteral("toPage"), page + 1}},
                QString());
}

bool OrvelLiveVideoController::playsSoundFor(const OrvelUserInfo *user) const
{
    // An observer coming and going while the teacher teaches is not announced.
    return user && !isOwn(user) && !(teacherInChannel() && user->role == OrvelRole::ADMIN);
}

void OrvelLiveVideoController::onLiveJoinSuccess(const QString &uid)
{
    // Must come first: it creates the record of a member the store does not know yet, which the
    // lookup below depends on.
    onRcvUserEnter(uid, QString(), true);
    const OrvelUserInfo *user = store().getUser(uid.isEmpty() ? ownUid() : uid);
    if (playsSoundFor(user))
        playJoinSound();
}

void OrvelLiveVideoController::onLiveUserLeave(const QString &uid)
{
    OrvelUserInfo *user = store().getUser(uid.isEmpty() ? ownUid() : uid);
    if (!user)
        return;
    // Presence and mute states are reset, so a member who returns does not start with old mute
    // marks. Network level 3 is the worst that onLiveNetworkQuality assigns.
    user->inChannel = false;
    user->cameraMuted = false;
    user->micMuted = false;
    user->networkLevel = 3;
    refreshUser(user);
    // The own leave ends here; the sound and the sticker event concern other members.
    if (isOwn(user))
        return;
    if (playsSoundFor(user))
        playJoinSound();
    // Of the roles tested here, neither teacher nor observer qualifies, so the event follows the
    // student's leave.
    if (user->role != OrvelRole::TEACHER && user->role != OrvelRole::ADMIN)
        OrvelEvents::dispatch(OrvelEvents::DISABLE_STUDENT_STICKER);
}

void OrvelLiveVideoController::playJoinSound()
{
    // The file is looked up beside the executable, not in the working directory. The same sound
    // serves joining and leaving.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/audioTest/io.wav");
    if (soundPlayer())
        soundPlayer()(path);
    else if (IOvMediaBackend *media = OvMediaBackend::get())
        media->playSound(path);
}

// ---- tile buttons ---------------------------------------------------------------------------

void OrvelLiveVideoController::onCameraMuteChanged(QString userId, bool mute)
{
    OrvelUserInfo *user = store().getUser(userId);
    if (!user)
        return;
    // Camera muting stays on this computer. The own camera is muted at its source, another
    // member's picture is only hidden here, and no message goes out.
    user->cameraMuted = mute;
    if (engine) {
        quint64 uid = 0;
        if (isOwn(user))
            engine->muteLocalVideo(mute);
        else if (numericUid(userId, &uid))
            engine->muteRemoteVideo(uid, mute);
        else
            qWarning() << "member id is not numeric, video not muted";
    }
    refreshUser(user);
}

void OrvelLiveVideoController::onMicphoneMuteChanged(QString userId, bool mute)
{
    OrvelUserInfo *user = store().getUser(userId);
    if (!user)
        return;
    user->micMuted = mute;
    refreshUser(user);
    // The own microphone is switched directly at the engine. Another member's cannot be, so a
    // device state message tells that member's client to do it.
    if (isOwn(user)) {
        if (engine)
            engine->muteLocalAudio(mute);
        return;
    }
    sendDeviceState(userId, kTypeMic, !mute);
}

void OrvelLiveVideoController::onPaintMuteChanged(QString userId, bool mute)
{
    OrvelUserInfo *user = store().getUser(userId);
    if (!user)
        return;
    user->paintMuted = mute;
    refreshUser(user);
    // The flag is inverted for the message: muting painting sends enabled 0.
    sendDeviceState(userId, kTypePaint, !mute);
}

void OrvelLiveVideoController::onHandControlMuteChanged(QString userId, bool mute)
{
    OrvelUserInfo *user = store().getUser(userId);
    if (!user)
        return;
    user->handControlMuted = mute;
    refreshUser(user);
    sendDeviceState(userId, kTypeHandControl, !mute);
}

void OrvelLiveVideoController::onVideoWidgetCut(QString userId, bool cut)
{
    // The id serves only to check that the member is known; the message itself carries the class
    // id and the zoom state.
    if (!store().getUser(userId))
        return;
    sendMessage(IM_VIDEO_ZOOM,
                {{QStringLiteral("classid"), store().getClassId()}, {QStringLiteral("isZoomIn"), cut ? 1 : 0}},
                QString());
}

// ---- received states ------------------------------------------------------------------------

void OrvelLiveVideoController::onRcvDeviceState(const QVariantMap &data)
{
    OrvelUserInfo *user = store().getUser(data.value(QStringLiteral("uid")).toString());
    if (!user)
        return;
    const int type = data.value(QStringLiteral("type")).toInt();
    // A missing or unreadable "enabled" converts to 0 and therefore counts as disabled.
    const bool disabled = data.value(QStringLiteral("enabled")).toInt() == 0;
    if (type == kTypePaint) {
        user->paintMuted = disabled;
    } else if (type == kTypeMic) {
        user->micMuted = disabled;
        // Only the addressed member's client touches its microphone; the others just update the
        // record and the tile. Type 8 with enabled 0 thus mutes the own microphone when "uid" is
        // the own id.
        if (isOwn(user) && engine)
            engine->muteLocalAudio(user->micMuted);
    }
    refreshUser(user);
}

void OrvelLiveVideoController::onRcvMemberMessage(const QVariantMap &data)
{
    OrvelUserInfo *teacher = store().getTeacherUser();
    // The notice is shown in the teacher's tile, so it is dropped when there is none.
    if (!teacher || !videoItemOf(teacher->uid))
        return;
    teacher->hasMessage = true;
    teacher->message = clamped(data.value(QStringLiteral("message")).toString(), kMaxMessageLength);
    refreshUser(teacher);
}

void OrvelLiveVideoController::onLiveDeviceMute(const QString &uid, int kind, bool muted)
{
    OrvelUserInfo *user = store().getUser(uid.isEmpty() ? ownUid() : uid);
    // Own devices are skipped: their states come from the tile buttons and device state messages,
    // and the engine's echo must not overwrite them.
    if (!user || isOwn(user))
        return;
    if (kind == kKindCamera)
        user->cameraMuted = muted;
    else if (kind == kKindMic)
        user->micMuted = muted;
    // An empty uid means the own user and has already returned above, so the id can be used as it
    // came.
    if (OrvelLiveVideoItem *item = videoItemOf(uid))
        item->updateUserInfo(*user);
}

void OrvelLiveVideoController::onLiveVolumeChange(const QString &uid, int level)
{
    if (OrvelLiveVideoItem *item = videoItemOf(uid.isEmpty() ? ownUid() : uid))
        item->setAudioLevel(qBound(0, level, 100));
}

void OrvelLiveVideoController::onDeviceInsert(const QString &, const NxAny &)
{
    OrvelUserInfo *self = store().getSelfUser();
    if (!self || !store().isInClass())
        return;
    self->deviceUnplugged = false;
    const auto it = videoItems.constFind(self->uid);
    // A mapped tile that no longer exists stops the handling here, while a member who was never
    // mapped goes on to the camera step.
    if (it != videoItems.constEnd() && !it->guard)
        return;
    refreshUser(self);
    // An observer beside a teacher in the channel stays muted, so the camera is not reopened for
    // that case.
    if (engine && !(self->role == OrvelRole::ADMIN && teacherInChannel())) {
        // Muting and unmuting reopens the camera that came back.
        engine->muteLocalVideo(true);
        engine->muteLocalVideo(false);
    }
}

void OrvelLiveVideoController::onDeviceOut(const QString &, const NxAny &)
{
    OrvelUserInfo *self = store().getSelfUser();
    if (!self || !store().isInClass())
        return;
    // Only the record and the tile change; onDeviceInsert clears the mark when a device comes
    // back.
    self->deviceUnplugged = true;
    refreshUser(self);
}

// ---- likes ----------------------------------------------------------------------------------

bool OrvelLiveVideoController::isNormalTile(const QString &uid) const
{
    // A true result also promises a living tile, which is why callers use videoItemOf afterwards
    // without testing it.
    return videoViewMode == 0 && videoItemOf(uid) != nullptr;
}

void OrvelLiveVideoController::showLikeEffect(int type, OrvelLiveVideoItem *item)
{
    // The tile type need not be a widget itself. A null item or one that is no widget gives null,
    // and the effect is skipped.
    auto *widget = dynamic_cast<QWidget *>(item);
    if (!widget)
        return;
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    OrvelLikeEffectInfo info;
    info.type = type;
    // The centre of the tile in screen coordinates: a tile at 100, 50 with a size of 320 by 240
    // gives 260, 170.
    info.x = topLeft.x() + widget->width() / 2;
    info.y = topLeft.y() + widget->height() / 2;
    OrvelEvents::dispatch(OrvelEvents::SHOW_LIKE_EFFECT, info);
}

void OrvelLiveVideoController::onSendLikeEffect(const QString &, const NxAny &data)
{
    const int type = nxAnyValue<int>(data);
    // Checked before sending; onRcvLike applies the same range of 1 to 6 and would drop anything
    // else.
    if (type < 1 || type > 6) {
        qWarning() << "like effect" << type << "unknown";
        return;
    }
    OrvelUserInfo *student = store().getStudentUser();
    if (!student) {
        qWarning() << "like without a student in class";
        return;
    }
    sendMessage(IM_LIKE,
                {{QStringLiteral("classid"), store().getClassId()},
                 {QStringLiteral("uid"), student->uid},
                 {QStringLiteral("type"), type},
                 {QStringLiteral("name"), student->nickname},
                 {QStringLiteral("animation"), QString()},
                 {QStringLiteral("score"), 1}},
                QString());
    // Counted here because the message hub drops the member's own messages when they come back, so
    // onRcvLike does not run for this like. The count rises even when no normal tile can show it.
    student->likeCount += 1;
    if (!isNormalTile(student->uid))
        return;
    OrvelLiveVideoItem *item = videoItemOf(student->uid);
    item->updateUserInfo(*student);
    showLikeEffect(type, item);
}

void OrvelLiveVideoController::onRcvLike(const QVariantMap &data)
{
    const QString uid = data.value(QStringLiteral("uid")).toString();
    bool ok = false;
    const int type = data.value(QStringLiteral("type")).toInt(&ok);
    // The conversion flag tells a missing or non-numeric type from a real number, so such a
    // message is dropped too.
    if (!ok || type < 1 || type > 6) {
        qWarning() << "like of unknown type dropped";
        return;
    }
    // Outside the normal view, or without a tile for the member, the like is neither counted nor
    // reported by this client.
    if (!isNormalTile(uid))
        return;
    OrvelLiveVideoItem *item = videoItemOf(uid);
    if (OrvelUserInfo *user = store().getUser(uid)) {
        user->likeCount += 1;
        item->updateUserInfo(*user);
    }
    if (!pendingLikeRequest) {
        // One report at a time: likes arriving meanwhile are shown but not reported again.
        OrvelRequest *request = OrvelHttpApi::requestClickLike(store().getClassId(), store().getTeacherUser());
        // Remembered so that later likes see a report under way; both answer slots clear it again.
        pendingLikeRequest = request;
        connect(request, &OrvelRequest::onSuccess, this, &OrvelLiveVideoController::onPostLikeSuccess);
        connect(request, &OrvelRequest::onFail, this, &OrvelLiveVideoController::onPostLikeFail);
    }
    showLikeEffect(type, item);
}

void OrvelLiveVideoController::onPostLikeSuccess(const QString &)
{
    // Allows the next received like to be reported.
    pendingLikeRequest = nullptr;
}

void OrvelLiveVideoController::onPostLikeFail(int, int errCode, const QString &err)
{
    // A failed like report is logged and not repeated, but the next like may report again.
    pendingLikeRequest = nullptr;
    qWarning() << "clickLike failed:" << errCode << err;
}

// ---- network --------------------------------------------------------------------------------

void OrvelLiveVideoController::startPing()
{
    // The host set by a test goes before the configured one.
    pingThread->startPing(pingHost.isEmpty() ? OrvelDeployConfig::instance().pingHost() : pingHost, kPingCount);
}

void OrvelLiveVideoController::onLiveNetworkQuality(const QString &uid, int txQuality, int rxQuality)
{
    OrvelUserInfo *user = store().getUser(uid.isEmpty() ? ownUid() : uid);
    if (!user)
        return;
    int quality = 0;
    // Teacher and student are judged by what they receive from each other. With the other side
    // absent there is nothing to receive, so the sending quality is used. For example, a teacher
    // with the student in the channel and values 2 sent, 4 received is rated by the 4.
    if (user->role == OrvelRole::TEACHER) {
        const OrvelUserInfo *student = store().getStudentUser();
        if (!student)
            return;
        quality = student->inChannel ? rxQuality : txQuality;
    } else if (user->role == OrvelRole::STUDENT) {
        const OrvelUserInfo *teacher = store().getTeacherUser();
        if (!teacher)
            return;
        quality = teacher->inChannel ? rxQuality : txQuality;
    } else {
        return;
    }
    // Zero or less is taken as no measurement, and the last level stays.
    if (quality <= 0)
        return;
    // Level 0 is best: qualities 1 and 2 give 0, 3 gives 1, 4 gives 2, and 5 or more gives 3.
    user->networkLevel = quality <= 2 ? 0 : quality == 3 ? 1 : quality == 4 ? 2 : 3;
    const auto it = videoItems.constFind(user->uid);
    if (it != videoItems.constEnd()) {
        if (!it->guard)
            return;
        it->item->updateUserInfo(*user);
    }
    // Only the own connection, reported with an empty uid, leads to a ping, and only when its
    // level is above 0.
    if (!uid.isEmpty() || user->networkLevel <= 0)
        return;
    // Quality signals may come often, so pings from here are spaced by kPingIntervalMs, counted
    // from the last one or from the last onInvalidated.
    if (now() - lastPingAt >= kPingIntervalMs) {
        lastPingAt = now();
        startPing();
    }
}

void OrvelLiveVideoController::onLiveNetworkDisconnected()
{
    qWarning() << "live video network disconnect !";
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("video network disconnect"));
    // Quality 6 maps to level 3, so the own tile shows the worst state without waiting for another
    // quality signal.
    onLiveNetworkQuality(QString(), 6, 6);
    reportSDKDeviceError(10000, QStringLiteral("rtc disconnect"), QString(), QString());
    startPing();
}

void OrvelLiveVideoController::onPingResult(bool bSuccess, ulong delayTime)
{
    qInfo() << "ping result" << bSuccess << "delay" << delayTime;
    if (!bSuccess) {
        OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS,
                              tr("Your current network connection is abnormal, please check the network connection"));
        return;
    }
    // Delays up to 400 stay silent, 401 to 799 are called unstable, and 800 or more abnormal.
    if (delayTime <= 400)
        return;
    const QString text = delayTime < 800
        ? tr("Your current network connection is unstable, please check the network connection")
        : tr("Your network connection is abnormal, please check the network connection");
    const QString data = packetNetworkLogJson(0, 0,
                                              {{QStringLiteral("pub"), 0.4},
                                               {QStringLiteral("sdk"), 0},
                                               {QStringLiteral("api"), 0},
                                               {QStringLiteral("mqtt"), 0}});
    // Not passed to watchLogRequest, so a failed log of this kind is not repeated at the next
    // resume.
    OrvelHttpApi::requestLogTrack(0, 2, store().getSelfUser(), data);
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, text);
}

QString OrvelLiveVideoController::packetNetworkLogJson(double cpu, double mem, const QVariantMap &perf)
{
    QJsonObject net;
    // Numbers are written as strings, and a key missing from the map becomes an empty string. The
    // call in onPingResult gives
    // {"perf":{"cpu":"0","mem":"0","net":{"api":"0","mqtt":"0","pub":"0.4","sdk":"0"}}}.
    for (const char *key : {"api", "mqtt", "pub", "sdk"})
        net.insert(QLatin1String(key), perf.value(QLatin1String(key)).toString());
    const QJsonObject root{{QStringLiteral("perf"),
                            QJsonObject{{QStringLiteral("cpu"), QString::number(cpu, 'g', 6)},
                                        {QStringLiteral("mem"), QString::number(mem, 'g', 6)},
                                        {QStringLiteral("net"), net}}}};
    const QString text = QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
    qInfo().noquote() << "OrvelLiveVideoController::packetNetworkLogJson: " + text;
    return text;
}

void OrvelLiveVideoController::onSDKDeviceError(int code, const QString &remark, const QString &deviceId,
                                                const QString &deviceName)
{
    // Errors from the engine and the disconnect report, which uses code 10000, share one path and
    // one format.
    reportSDKDeviceError(code, remark, deviceId, deviceName);
}

void OrvelLiveVideoController::reportSDKDeviceError(int code, const QString &remark, const QString &deviceId,
                                                    const QString &deviceName)
{
    // The time goes out in whole seconds as text: 1700000000123 milliseconds become "1700000000".
    // A disconnect has empty device fields, and without an engine the version is empty.
    const QJsonObject report{
        {QStringLiteral("cid"), store().getClassId()},
        {QStringLiteral("code"), code},
        {QStringLiteral("did"), deviceId},
        {QStringLiteral("dname"), deviceName},
        {QStringLiteral("rmk"), remark},
        {QStringLiteral("sdk"),
         OvLiveEngineManager::instance().getCurEngineType() == 1 ? QStringLiteral("agora") : QStringLiteral("tencent")},
        {QStringLiteral("systime"), QString::number(now() / 1000)},
        {QStringLiteral("ua"), OrvelHelper::getSystemInfo()},
        {QStringLiteral("v"), engine ? engine->version() : QString()},
    };
    OrvelRequest *request = OrvelHttpApi::requestLogTrack(
        3, 2, store().getSelfUser(), QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)));
    // Watched, so a report that fails, as is likely during a disconnect, is kept for sending
    // again.
    watchLogRequest(request);
}

void OrvelLiveVideoController::watchLogRequest(OrvelRequest *request)
{
    ++logRequestCount;
    connect(request, &OrvelRequest::onSuccess, this, &OrvelLiveVideoController::onSaveLogRequestSuccess);
    connect(request, &OrvelRequest::onFail, this, &OrvelLiveVideoController::onSaveLogRequestResult);
    // Having the controller as context drops the connection when it is destroyed, so the lambda
    // cannot run on a dead object. The counter follows the requests still under way.
    connect(request, &OrvelRequest::onFinish, this, [this] { --logRequestCount; });
}

void OrvelLiveVideoController::onSaveLogRequestSuccess(const QString &)
{
    // A delivered resend leaves the list, or it would go again at every resume.
    auto *request = qobject_cast<OrvelRequest *>(sender());
    if (request)
        failedLogUrls.removeAll(request->getUrlHasParam());
}

void OrvelLiveVideoController::onSaveLogRequestResult(int, int errCode, const QString &)
{
    auto *request = qobject_cast<OrvelRequest *>(sender());
    if (!request)
        return;
    const QString url = request->getUrlHasParam();
    qInfo().noquote() << "request->getUrlHasParam(): " + url;
    // The tracking service's answer is not JSON: it arrived.
    if (errCode == -333) {
        failedLogUrls.removeAll(url);
        return;
    }
    // A resend that fails again is already listed, and a second entry would send the report twice
    // at the next resume.
    if (failedLogUrls.contains(url))
        return;
    failedLogUrls.append(url);
    // The list is bounded, so a long outage cannot make it grow without end; the newest reports
    // are kept.
    while (failedLogUrls.size() > kMaxFailedLogUrls) {
        failedLogUrls.removeFirst();
        qWarning() << "too many undelivered error reports: the oldest dropped";
    }
}

void OrvelLiveVideoController::onLiveNetworkResume()
{
    // Works on a copy, because answers change the list. Entries stay listed until a delivery is
    // confirmed, so a resend that fails goes again at the next resume.
    const QStringList urls = failedLogUrls;
    for (const QString &url : urls)
        watchLogRequest(OrvelHttpApi::getAnyUrl(url));
}

void OrvelLiveVideoController::onHighCpuWarning()
{
    qWarning() << "The usage of your computer's CPU has exceeded 90%, please close unnecessary applications to retain "
                  "quality classes";
}
