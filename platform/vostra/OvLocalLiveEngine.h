#pragma once

#include "IOvLiveEngine.h"

#include <QMap>
#include <QPointer>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

class OvBrokerChannel;
class OvCpuMonitor;
class OvLocalAudioMixer;
class OvVideoReceiver;
class OvVideoSender;
class OvLocalChannelMessenger;
class OvLocalDeviceManager;
class OvSoundEngine;

// The engine of both types without a media service: init, start, join and leave behave as with a
// real engine (signals queued), views are kept (and forgotten when their widget goes away), and
// the settings are stored. With a broker named at init, the channel runs over it: members,
// messages, each member's camera picture (from startLocalStream on, while the camera is not
// muted), microphone level and network quality; without one it has no other members.
// Every kStatsIntervalMs the own level and quality are reported (and sent to the others).
class OvLocalLiveEngine : public IOvLiveEngine
{
public:
    static constexpr int kStatsIntervalMs = 500;

    explicit OvLocalLiveEngine(OvLiveEngineType type);
    ~OvLocalLiveEngine() override;

    bool start() override;
    void startLocalStream() override;
    void leaveChannel() override;
    bool isInChannel() const override;
    void muteLocalAudio(bool mute) override;
    void muteLocalVideo(bool mute) override;
    void setupLocalVideo(IOvLiveVideoView *view) override;
    void setupRemoteVideo(IOvLiveVideoView *view, quint64 uid) override;
    void muteRemoteVideo(quint64 uid, bool mute) override;
    void muteRemoteAudio(quint64 uid, bool mute) override;
    void setPlaybackVolume(int volume) override;
    void setLogPath(const QString &path) override;
    bool init(const OvLiveInitParams &params) override;
    bool joinChannel(const OvLiveJoinParams &params) override;
    bool isInited() const override;
    IOvLiveAudioMixer *audioMixer() override;
    IOvLiveChannelMessenger *channelMessenger() override;
    OvLiveObject *liveObject() override;
    void setBeautyParams(OvLiveBeautyParams params) override;
    void setSticker(int bundleType, const QString &bundleItem) override;
    QString version() const override;
    IOvLiveDeviceManager *deviceManager() override;
    OvLiveEngineType engineType() const override;

    // What the engine holds, for callers that check its state.
    bool isStarted() const;
    IOvLiveVideoView *localView() const;
    IOvLiveVideoView *remoteView(quint64 uid) const;
    bool isRemoteVideoMuted(quint64 uid) const;
    bool isLocalAudioMuted() const;
    bool isLocalVideoMuted() const;
    int playbackVolume() const;
    QString logPath() const;
    OvLiveBeautyParams beautyParams() const;
    int stickerType() const;
    QString stickerItem() const;
    OvLiveJoinParams joinParams() const;
    // The media parts, for callers that watch them (the peer, tests, the benchmark).
    OvVideoReceiver *videoReceiver() const;
    OvVideoSender *videoSender() const;
    OvCpuMonitor *cpuMonitor() const;

    bool isRemoteAudioMuted(quint64 uid) const;
    // The engine's live sound (microphone, speaker, the other members, the mixer's file).
    OvSoundEngine *sound() const;

    // Whether the App ID has the form of the engine type.
    static bool isValidAppId(OvLiveEngineType type, const QString &appId);

private:
    // A view counts only while its widget exists.
    struct VideoTarget {
        IOvLiveVideoView *view = nullptr;
        QPointer<QWidget> widget;
        IOvLiveVideoView *get() const { return widget ? view : nullptr; }
    };
    static VideoTarget makeTarget(IOvLiveVideoView *view);
    static void retarget(VideoTarget &target, IOvLiveVideoView *view);
    void startSound();
    void updateSending();
    // Starts or stops the camera, the own level and the reports after a change of state.
    void updateMedia();
    QString cameraInUse() const;
    void reportStats();
    IOvLiveVideoView *drawTarget(const QString &uid) const;

    OvLiveEngineType m_type;
    std::unique_ptr<OvLiveObject> m_liveObject;
    std::unique_ptr<OvLocalDeviceManager> m_devices;
    std::unique_ptr<OvSoundEngine> m_sound;
    std::unique_ptr<OvLocalAudioMixer> m_mixer;
    std::unique_ptr<OvBrokerChannel> m_channel;
    std::unique_ptr<OvLocalChannelMessenger> m_messenger;
    bool m_inited = false;
    bool m_started = false;
    bool m_inChannel = false;
    bool m_localStream = false;
    bool m_localAudioMuted = false;
    bool m_localVideoMuted = false;
    VideoTarget m_localView;
    QMap<quint64, VideoTarget> m_remoteViews;
    QSet<quint64> m_mutedRemoteVideo;
    QSet<quint64> m_mutedRemoteAudio;
    int m_playbackVolume = 100;
    QString m_logPath;
    OvLiveBeautyParams m_beauty;
    int m_stickerType = 0;
    QString m_stickerItem;
    OvLiveJoinParams m_join;
    std::unique_ptr<OvVideoReceiver> m_receiver;
    std::unique_ptr<OvVideoSender> m_sender;
    std::unique_ptr<OvCpuMonitor> m_cpu;
    QTimer m_statsTimer;
    bool m_measuring = false; // the own level counts (streaming, microphone on)
    int m_levelPeak = 0;
    bool m_levelFresh = false;
    int m_lastLevel = 0;
    int m_lastRoundTrip = -1;
    QElapsedTimer m_sinceRoundTrip;
};
