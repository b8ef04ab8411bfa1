#include "OvLocalLiveEngine.h"

#include "OvLiveObject.h"
#include "OvBrokerChannel.h"
#include "OvLocalAudioMixer.h"
#include "OvLocalChannelMessenger.h"
#include "OvLocalDeviceManager.h"

#include <QRegularExpression>
#include <QtGlobal>

OvLocalLiveEngine::OvLocalLiveEngine(OvLiveEngineType type)
    : m_type(type)
    , m_liveObject(std::make_unique<OvLiveObject>())
    , m_devices(std::make_unique<OvLocalDeviceManager>(m_liveObject.get(), [this]() { return localView(); }))
    , m_mixer(std::make_unique<OvLocalAudioMixer>(m_liveObject.get()))
    , m_channel(std::make_unique<OvBrokerChannel>(m_liveObject.get(), type))
    , m_messenger(std::make_unique<OvLocalChannelMessenger>(this, m_channel.get()))
{
}

OvLocalLiveEngine::~OvLocalLiveEngine() = default;

bool OvLocalLiveEngine::start()
{
    if (!m_inited) {
        qWarning("vostra: start before init");
        return false;
    }
    m_started = true;
    return true;
}

void OvLocalLiveEngine::startLocalStream()
{
    // Nothing is captured yet; the stream counts as started for the channel.
    if (m_inChannel)
        m_localStream = true;
}

void OvLocalLiveEngine::leaveChannel()
{
    if (!m_inChannel)
        return;
    m_inChannel = false;
    m_localStream = false;
    if (m_channel->isJoined()) {
        m_channel->leave();
        return;
    }
    m_liveObject->postSignal(&OvLiveObject::onLiveUserLeave, QString());
}

bool OvLocalLiveEngine::isInChannel() const
{
    return m_inChannel;
}

void OvLocalLiveEngine::muteLocalAudio(bool mute)
{
    m_localAudioMuted = mute;
}

void OvLocalLiveEngine::muteLocalVideo(bool mute)
{
    m_localVideoMuted = mute;
}

void OvLocalLiveEngine::setupLocalVideo(IOvLiveVideoView *view)
{
    retarget(m_localView, view);
    m_devices->localViewChanged();
}

void OvLocalLiveEngine::setupRemoteVideo(IOvLiveVideoView *view, quint64 uid)
{
    if (!view) {
        auto it = m_remoteViews.find(uid);
        if (it != m_remoteViews.end()) {
            retarget(it.value(), nullptr);
            m_remoteViews.erase(it);
        }
        return;
    }
    retarget(m_remoteViews[uid], view);
}

void OvLocalLiveEngine::muteRemoteVideo(quint64 uid, bool mute)
{
    if (mute)
        m_mutedRemoteVideo.insert(uid);
    else
        m_mutedRemoteVideo.remove(uid);
}

void OvLocalLiveEngine::setPlaybackVolume(int volume)
{
    m_playbackVolume = qBound(0, volume, 400);
}

void OvLocalLiveEngine::setLogPath(const QString &path)
{
    m_logPath = path;
}

bool OvLocalLiveEngine::init(const OvLiveInitParams &params)
{
    if (m_inited)
        return true;
    if (!isValidAppId(m_type, params.appId)) {
        m_liveObject->postSignal(&OvLiveObject::onLiveInvalidateFail, QStringLiteral("invalid app id"));
        return false;
    }
    m_inited = true;
    m_channel->setBroker(params.brokerHost, params.brokerPort, params.appId);
    m_liveObject->postSignal(&OvLiveObject::onLiveInvalidated);
    return true;
}

bool OvLocalLiveEngine::joinChannel(const OvLiveJoinParams &params)
{
    if (!m_inited || m_inChannel || params.userId.isEmpty() || params.channelId.isEmpty()) {
        qWarning("vostra: join refused (inited %d, in channel %d)", m_inited, m_inChannel);
        return false;
    }
    if (!OvBrokerChannel::isValidId(params.userId) || !OvBrokerChannel::isValidId(params.channelId)) {
        qWarning("vostra: join refused, user or channel id of an unknown form");
        return false;
    }
    if (m_channel->hasBroker()) {
        // The broker's answer brings onLiveJoinSuccess.
        if (!m_channel->join(params.userId, params.channelId))
            return false;
    } else {
        m_liveObject->postSignal(&OvLiveObject::onLiveJoinSuccess, QString());
    }
    m_join = params;
    m_inChannel = true;
    return true;
}

bool OvLocalLiveEngine::isInited() const
{
    return m_inited;
}

IOvLiveAudioMixer *OvLocalLiveEngine::audioMixer()
{
    return m_mixer.get();
}

IOvLiveChannelMessenger *OvLocalLiveEngine::channelMessenger()
{
    return m_messenger.get();
}

OvLiveObject *OvLocalLiveEngine::liveObject()
{
    return m_liveObject.get();
}

void OvLocalLiveEngine::setBeautyParams(OvLiveBeautyParams params)
{
    m_beauty = std::move(params);
}

void OvLocalLiveEngine::setSticker(int bundleType, const QString &bundleItem)
{
    m_stickerType = bundleType;
    m_stickerItem = bundleItem == QLatin1String("none_filter") ? QString() : bundleItem;
}

QString OvLocalLiveEngine::version() const
{
    return QStringLiteral("vostra-local 1.0.0 type %1").arg(int(m_type));
}

IOvLiveDeviceManager *OvLocalLiveEngine::deviceManager()
{
    return m_devices.get();
}

OvLiveEngineType OvLocalLiveEngine::engineType() const
{
    return m_type;
}

bool OvLocalLiveEngine::isStarted() const
{
    return m_started;
}

IOvLiveVideoView *OvLocalLiveEngine::localView() const
{
    return m_localView.get();
}

IOvLiveVideoView *OvLocalLiveEngine::remoteView(quint64 uid) const
{
    return m_remoteViews.value(uid).get();
}

bool OvLocalLiveEngine::isRemoteVideoMuted(quint64 uid) const
{
    return m_mutedRemoteVideo.contains(uid);
}

bool OvLocalLiveEngine::isLocalAudioMuted() const
{
    return m_localAudioMuted;
}

bool OvLocalLiveEngine::isLocalVideoMuted() const
{
    return m_localVideoMuted;
}

int OvLocalLiveEngine::playbackVolume() const
{
    return m_playbackVolume;
}

QString OvLocalLiveEngine::logPath() const
{
    return m_logPath;
}

OvLiveBeautyParams OvLocalLiveEngine::beautyParams() const
{
    return m_beauty;
}

int OvLocalLiveEngine::stickerType() const
{
    return m_stickerType;
}

QString OvLocalLiveEngine::stickerItem() const
{
    return m_stickerItem;
}

OvLiveJoinParams OvLocalLiveEngine::joinParams() const
{
    return m_join;
}

bool OvLocalLiveEngine::isValidAppId(OvLiveEngineType type, const QString &appId)
{
    static const QRegularExpression type1(QStringLiteral("^[0-9a-f]{32}$"));
    static const QRegularExpression type2(QStringLiteral("^[0-9]{10}$"));
    switch (type) {
    case OV_LIVE_ENGINE_TYPE_1:
        return type1.match(appId).hasMatch();
    case OV_LIVE_ENGINE_TYPE_2:
        return type2.match(appId).hasMatch();
    default:
        return false;
    }
}

OvLocalLiveEngine::VideoTarget OvLocalLiveEngine::makeTarget(IOvLiveVideoView *view)
{
    VideoTarget target;
    target.view = view;
    target.widget = view ? view->videoWidget() : nullptr;
    return target;
}

void OvLocalLiveEngine::retarget(VideoTarget &target, IOvLiveVideoView *view)
{
    // The view that is given up stops showing the old picture.
    IOvLiveVideoView *old = target.get();
    if (old && old != view)
        old->clearFrame();
    target = makeTarget(view);
}
