#pragma once

#include "IOvLiveEngine.h"
#include "OvLiveObject.h"
#include "OvRecordedCall.h"

#include <QList>
#include <QStringList>

#include <memory>

class OvRecordingAudioMixer;
class OvRecordingChannelMessenger;
class OvRecordingDeviceManager;

// A stand-in engine for tests: it records every call on itself, its audio mixer, channel
// messenger and device manager, in order, and sends no signal of its own. A test emits any
// signal with post(), which delivers it queued like a real engine would. State that callers
// read (in channel, inited, devices, ...) follows the calls and can be set directly.
class OvRecordingLiveEngine : public IOvLiveEngine
{
public:
    explicit OvRecordingLiveEngine(OvLiveEngineType type = OV_LIVE_ENGINE_TYPE_2);
    ~OvRecordingLiveEngine() override;

    // Makes OvLiveEngineManager hand out recording engines until the factory is reset.
    static void installFactory();
    // The manager's current engine when it is a recording one.
    static OvRecordingLiveEngine *current();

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

    // The record.
    QList<OvRecordedCall> calls() const;
    QStringList callNames() const;
    QStringList actionNames() const; // without the queries
    QList<OvRecordedCall> callsNamed(const QString &name) const;
    void clearCalls();
    void record(const QString &name, const QVariantList &args = {}, bool query = false) const;

    // Emits a live-object signal queued, e.g. post(&OvLiveObject::onLiveUserLeave, QString("12")).
    template <typename... SigArgs, typename... Values>
    void post(void (OvLiveObject::*signal)(SigArgs...), Values &&...values)
    {
        m_liveObject->postSignal(signal, std::forward<Values>(values)...);
    }

    // State the engine reports; the calls change it as a real engine would
    // (init sets inited, join sets in channel, leave clears it).
    void setInChannel(bool inChannel);
    void setInited(bool inited);
    void setVersion(const QString &version);
    // Parts that a real engine may lack.
    void setHasAudioMixer(bool has);
    void setHasChannelMessenger(bool has);
    void setHasDeviceManager(bool has);
    OvRecordingAudioMixer *recordingMixer() const;
    OvRecordingDeviceManager *recordingDevices() const;

private:
    OvLiveEngineType m_type;
    std::unique_ptr<OvLiveObject> m_liveObject;
    std::unique_ptr<OvRecordingAudioMixer> m_mixer;
    std::unique_ptr<OvRecordingChannelMessenger> m_messenger;
    std::unique_ptr<OvRecordingDeviceManager> m_devices;
    mutable QList<OvRecordedCall> m_calls;
    bool m_inChannel = false;
    bool m_inited = false;
    bool m_hasMixer = true;
    bool m_hasMessenger = true;
    bool m_hasDevices = true;
    QString m_version = QStringLiteral("recording 1.0");
};
