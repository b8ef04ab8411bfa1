/*
 * Runs a live session by tying together the device services, the sound engine, the video sender
 * and receiver and the broker's channel. init must succeed before joinChannel, and
 * startLocalStream counts only inside a channel. Own pictures and sound go out as media packets
 * through the channel; incoming packets go to the receiver, which passes sound on to the sound
 * engine. Membership, local stream and mutes are shared flags: updateMedia and updateSending
 * derive from them what runs, so the methods that change a flag then call one or both.
 */
#include "OvLocalLiveEngine.h"

#include "OvLiveObject.h"
#include "OvBrokerChannel.h"
#include "OvLocalAudioMixer.h"
#include "OvLocalChannelMessenger.h"
#include "OvLocalDeviceManager.h"
#include "OvAudioPacket.h"
#include "OvCpuMonitor.h"
#include "OvFrameEffects.h"
#include "OvLinkQuality.h"
#include "OvMediaPacket.h"
#include "OvSoundEngine.h"
#include "OvSoundFormat.h"
#include "OvTestCamera.h"
#include "OvVideoReceiver.h"
#include "OvVideoSender.h"

#include <QRegularExpression>
#include <QtGlobal>

// Members are built in the order of their declaration, not of this list, so m_liveObject, m_sound
// and m_channel must be declared before the members that take their pointers here.
OvLocalLiveEngine::OvLocalLiveEngine(OvLiveEngineType type)
    : m_type(type)
    , m_liveObject(std::make_unique<OvLiveObject>())
    , m_devices(std::make_unique<OvLocalDeviceManager>(m_liveObject.get(), [this]() { return localView(); }))
    , m_sound(std::make_unique<OvSoundEngine>())
    , m_mixer(std::make_unique<OvLocalAudioMixer>(m_liveObject.get(), m_sound.get(), [this]() { startSound(); }))
    , m_channel(std::make_unique<OvBrokerChannel>(m_liveObject.get(), type))
    , m_messenger(std::make_unique<OvLocalChannelMessenger>(this, m_channel.get()))
    , m_receiver(std::make_unique<OvVideoReceiver>([this](const QString &uid) { return drawTarget(uid); }))
    , m_sender(std::make_unique<OvVideoSender>([this](const QByteArray &packet) { m_channel->publishMedia(packet); }))
    , m_cpu(std::make_unique<OvCpuMonitor>())
{
    OvVideoReceiver *receiver = m_receiver.get();
    // The sink holds the receiver by plain pointer, so the receiver has to outlive the channel;
    // the destructor keeps that order.
    m_channel->setMediaSink([receiver](const QString &uid, const QByteArray &packet) { receiver->takePacket(uid, packet); });
    // Sound frames travel as media packets of their own kind beside the pictures.
    OvSoundEngine *sound = m_sound.get();
    m_receiver->setOtherKindSink([sound](const QString &uid, const OvMediaPacket &packet) {
        if (packet.kind != OvMediaPacket::Audio)
            return;
        OvAudioPacket frame;
        frame.sequence = packet.sequence;
        // The media packet counts milliseconds and the sound frame microseconds: 1234 becomes
        // 1234000 here, and the sending side below divides again.
        frame.captureUs = packet.captureMs * 1000;
        frame.opus = packet.data;
        // A frame of a size no encoder makes goes in empty, so the sound side drops and counts it.
        const bool sane = !frame.opus.isEmpty() && frame.opus.size() <= OvSoundFormat::kMaxOpusBytes;
        sound->receive(uid, sane ? frame.serialize() : QByteArray());
    });
    QObject::connect(m_sound.get(), &OvSoundEngine::packetReady, m_channel.get(), [this](const QByteArray &bytes) {
        // Bytes that do not parse and frames made while the channel is not connected are dropped,
        // not kept for later.
        const auto frame = OvAudioPacket::parse(bytes);
        if (!frame || !m_channel->isConnected())
            return;
        OvMediaPacket packet;
        packet.kind = OvMediaPacket::Audio;
        packet.sequence = frame->sequence;
        packet.captureMs = frame->captureUs / 1000;
        packet.data = frame->opus;
        m_channel->publishMedia(packet.encode());
    });
    // The other members' levels come from their sound as it was decoded here; the own level from
    // what the microphone took in, reported with the stats.
    QObject::connect(m_sound.get(), &OvSoundEngine::levelChanged, m_liveObject.get(), [this](const QString &uid, int level) {
        if (uid.isEmpty()) {
            if (m_measuring) {
                // The highest level since the last report is kept: 20, 55 and 30 give 55. The
                // first level after a report replaces the old peak instead of being compared with
                // it.
                m_levelPeak = m_levelFresh ? qMax(m_levelPeak, qBound(0, level, 100)) : qBound(0, level, 100);
                m_levelFresh = true;
            }
            return;
        }
        if (m_inChannel)
            emit m_liveObject->onLiveVolumeChange(uid, level);
    });
    QObject::connect(m_sender.get(), &OvVideoSender::framePicked, m_sender.get(), [this](const QImage &frame) {
        // The device test draws the own view itself while it runs.
        IOvLiveVideoView *view = localView();
        if (view && !m_devices->isCameraTestOn())
            view->renderFrame(frame);
    });
    QObject::connect(m_channel.get(), &OvBrokerChannel::roundTripMeasured, m_channel.get(), [this](int ms) {
        m_lastRoundTrip = ms;
        // The time of the answer is kept too, so reportStats can tell an old measurement from a
        // current one.
        m_sinceRoundTrip.start();
    });
    QObject::connect(m_liveObject.get(), &OvLiveObject::onLiveJoinSuccess, m_liveObject.get(), [this](const QString &uid) {
        // An empty uid means the own join. m_inChannel is checked because the member may have left
        // before the signal arrives.
        if (uid.isEmpty() && m_inChannel) {
            // From now on the generated camera shows who is sending.
            OvTestCamera::setLabel(m_join.userId);
            updateMedia();
        }
    });
    QObject::connect(m_liveObject.get(), &OvLiveObject::onLiveUserLeave, m_liveObject.get(), [this](const QString &uid) {
        // For the own leave leaveChannel resets the receiver and stops the sound, so only other
        // members are dropped one by one here.
        if (!uid.isEmpty()) {
            m_receiver->forget(uid);
            m_sound->removeMember(uid);
        }
    });
    QObject::connect(m_cpu.get(), &OvCpuMonitor::highLoad, m_liveObject.get(), &OvLiveObject::onHighCpuWarning);
    m_statsTimer.setInterval(kStatsIntervalMs);
    QObject::connect(&m_statsTimer, &QTimer::timeout, m_liveObject.get(), [this]() { reportStats(); });
}

OvLocalLiveEngine::~OvLocalLiveEngine()
{
    // The network thread hands packets to the receiver until the channel is gone.
    m_channel.reset();
    m_sender.reset();
    m_receiver.reset();
}

IOvLiveVideoView *OvLocalLiveEngine::drawTarget(const QString &uid) const
{
    // The channel names members by text, the views are kept by number: "42" finds the view of 42,
    // while "abc" has none. A muted member's view is withheld by returning null.
    bool numeric = false;
    const quint64 id = uid.toULongLong(&numeric);
    if (!numeric || m_mutedRemoteVideo.contains(id))
        return nullptr;
    return remoteView(id);
}

QString OvLocalLiveEngine::cameraInUse() const
{
    // The chosen camera, else the first one listed, else the generated one when plugged.
    const QString chosen = m_devices->currentCamera().second;
    if (!chosen.isEmpty())
        return chosen;
    const OvLiveDeviceList cameras = m_devices->deviceMap().value(OV_DEVICE_CAMERA);
    if (!cameras.isEmpty())
        return cameras.first().second;
    // This matters when the generated camera was plugged after the lists were last read.
    return OvTestCamera::isPlugged() ? OvTestCamera::deviceId() : QString();
}

// Works everything out anew from the current flags, so calling it again without a change keeps the
// measured levels and the running timer.
void OvLocalLiveEngine::updateMedia()
{
    // Pictures need all three: membership, a started stream and a joined channel. If
    // startLocalStream comes before the broker's answer, sending begins from the onLiveJoinSuccess
    // handler.
    const bool streaming = m_inChannel && m_localStream && m_channel->isJoined();
    m_sender->setCamera(cameraInUse());
    m_sender->setRunning(streaming && !m_localVideoMuted);
    m_channel->setMuteState(m_localVideoMuted, m_localAudioMuted);

    // The own level comes from the sound engine's capture: the microphone is opened once.
    const bool measure = streaming && !m_localAudioMuted;
    // Levels are reset when measuring stops or starts anew; while it goes on, another update, such
    // as a video mute, keeps the peak gathered so far.
    if (!measure || !m_measuring) {
        m_levelPeak = 0;
        m_lastLevel = 0;
        m_levelFresh = false;
    }
    m_measuring = measure;

    if (m_inChannel && m_channel->isJoined()) {
        // Starting an active timer again would restart its interval and put off the next report.
        if (!m_statsTimer.isActive()) {
            m_statsTimer.start();
            m_cpu->start();
        }
    } else {
        m_statsTimer.stop();
        m_cpu->stop();
    }
}

void OvLocalLiveEngine::reportStats()
{
    // The camera may have been chosen anew meanwhile.
    m_sender->setCamera(cameraInUse());
    // Levels come in bursts when the sound server does: a report without a new one repeats the last.
    if (m_levelFresh) {
        m_levelFresh = false;
        m_lastLevel = m_levelPeak;
    }
    const int level = m_measuring ? m_lastLevel : 0;
    emit m_liveObject->onLiveVolumeChange(QString(), level);
    if (!m_channel->isConnected())
        return;
    // An answer older than three intervals no longer counts, and -1 is passed on instead, so a
    // link whose probes stay unanswered is not rated by its last good value.
    const bool fresh = m_lastRoundTrip >= 0 && m_sinceRoundTrip.isValid() && m_sinceRoundTrip.elapsed() < 3 * kStatsIntervalMs;
    const int tx = OvLinkQuality::ofRoundTrip(fresh ? m_lastRoundTrip : -1);
    // Receiving takes the larger number of the two: with 2 from the round trip and 4 from the
    // loss, tx is 2 and rx is 4.
    const int rx = qMax(tx, OvLinkQuality::ofLoss(m_receiver->takeLossFraction()));
    // The first probe has not come back yet: not measured.
    if (m_sinceRoundTrip.isValid())
        emit m_liveObject->onLiveNetworkQuality(QString(), tx, rx);
    m_channel->publishStats(level, m_sinceRoundTrip.isValid() ? tx : 0, m_sinceRoundTrip.isValid() ? rx : 0);
}

OvVideoReceiver *OvLocalLiveEngine::videoReceiver() const
{
    return m_receiver.get();
}

OvVideoSender *OvLocalLiveEngine::videoSender() const
{
    return m_sender.get();
}

OvCpuMonitor *OvLocalLiveEngine::cpuMonitor() const
{
    return m_cpu.get();
}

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
    // Outside a channel the call has no effect and is not remembered; leaving clears the flag, so
    // the call is needed again after the next join.
    if (!m_inChannel)
        return;
    m_localStream = true;
    updateMedia();
    updateSending();
}

void OvLocalLiveEngine::leaveChannel()
{
    if (!m_inChannel)
        return;
    // The flags go first, because updateMedia reads them to stop the camera, the level measuring
    // and the stats timer.
    m_inChannel = false;
    m_localStream = false;
    m_sound->stop();
    updateMedia();
    m_receiver->reset();
    m_lastRoundTrip = -1;
    m_sinceRoundTrip.invalidate();
    // The own leave is signalled from here only when the channel was not joined; otherwise the
    // channel's leave takes over.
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
    if (mute == m_localAudioMuted)
        return;
    m_localAudioMuted = mute;
    updateSending();
    updateMedia();
    if (m_inChannel)
        m_liveObject->postSignal(&OvLiveObject::onLiveDeviceMute, QString(), 1, mute);
}

void OvLocalLiveEngine::muteLocalVideo(bool mute)
{
    if (mute == m_localVideoMuted)
        return;
    // Muting lets the camera go; unmuting opens it again.
    m_localVideoMuted = mute;
    // This comes before the view is cleared: a sender still running could draw a new picture into
    // it.
    updateMedia();
    if (m_inChannel)
        m_liveObject->postSignal(&OvLiveObject::onLiveDeviceMute, QString(), 3, mute);
    if (mute) {
        if (IOvLiveVideoView *view = localView())
            view->clearFrame();
    }
}

void OvLocalLiveEngine::setupLocalVideo(IOvLiveVideoView *view)
{
    // The new target has to be in place first, because the device services ask for it through
    // localView when told of the change.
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
    // 500 becomes 400 and -5 becomes 0. The value is kept because startSound hands it to the sound
    // engine again.
    m_playbackVolume = qBound(0, volume, 400);
    m_sound->setPlaybackVolume(m_playbackVolume);
}

void OvLocalLiveEngine::setLogPath(const QString &path)
{
    m_logPath = path;
}

bool OvLocalLiveEngine::init(const OvLiveInitParams &params)
{
    // A second init is accepted but changes nothing: new parameters are ignored and no signal is
    // posted. After a refused app id m_inited stays false, so init can be tried again.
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
    // Stored only after the join was accepted, so a refused one leaves the earlier parameters
    // alone.
    m_join = params;
    m_inChannel = true;
    // m_inChannel has to be set by now, since startSound works out through updateSending whether
    // sound may go out.
    startSound();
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
    // A copy goes to the capture worker: the next own picture has it.
    m_sender->effects().setBeautyParams(m_beauty);
}

void OvLocalLiveEngine::setSticker(int bundleType, const QString &bundleItem)
{
    m_stickerType = bundleType;
    // The name none_filter is kept as an empty item for stickerItem, while the effects get the
    // name as passed.
    m_stickerItem = bundleItem == QLatin1String("none_filter") ? QString() : bundleItem;
    m_sender->effects().setSticker(bundleType, bundleItem);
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
    // An id of ten digits such as 0123456789 passes for type 2 but is too short for type 1, and
    // capital letters fail in both. The expressions are static, so they are built once.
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
    // Setting the same view again keeps its picture.
    if (old && old != view)
        old->clearFrame();
    target = makeTarget(view);
}

// Called on joining and by the mixer before a file plays, which may be outside a channel;
// updateSending then keeps the own sound from going out.
void OvLocalLiveEngine::startSound()
{
    // The devices the device services chose (ids are the sound system's device names).
    m_sound->setDevices(m_devices->currentMicphone().second, m_devices->currentSpeaker().second);
    m_sound->setPlaybackVolume(m_playbackVolume);
    updateSending();
    m_sound->start();
}

void OvLocalLiveEngine::updateSending()
{
    // Only a started stream of a member whose microphone is on reaches the channel.
    m_sound->setSending(m_inChannel && m_localStream && !m_localAudioMuted);
}

void OvLocalLiveEngine::muteRemoteAudio(quint64 uid, bool mute)
{
    // The set only answers isRemoteAudioMuted; the muting itself is left to the sound engine,
    // which gets 42 as the text "42".
    if (mute)
        m_mutedRemoteAudio.insert(uid);
    else
        m_mutedRemoteAudio.remove(uid);
    // Members are known to the channel by their id as text.
    m_sound->setRemoteMuted(QString::number(uid), mute);
}

bool OvLocalLiveEngine::isRemoteAudioMuted(quint64 uid) const
{
    return m_mutedRemoteAudio.contains(uid);
}

OvSoundEngine *OvLocalLiveEngine::sound() const
{
    return m_sound.get();
}
