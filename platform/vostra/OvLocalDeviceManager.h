#pragma once

#include "IOvLiveDeviceManager.h"
#include "IOvMediaBackend.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

class IOvLiveVideoView;
class OvCameraCapture;
class OvLiveObject;
class OvMicLevelMeter;
class OvTestSoundPlayer;

// Device services of the local engine, on the media plugin (loaded with the first read or
// device). Speakers and microphones are the sound system's outputs and inputs (id = device name;
// monitors of outputs are not microphones), cameras the video devices (id = device name, name =
// description) plus the test camera while it is plugged. Qt 5 reports no device changes, so the
// lists are read again on a timer and onLiveDeviceUpdate is posted when they changed;
// refreshDevices always posts it.
class OvLocalDeviceManager : public QObject, public IOvLiveDeviceManager
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 2000;
    // How long refreshDevicesLater lets the program's first window come up before reading.
    static constexpr int kLaterReadDelayMs = 1000;

    // localView gives the view the engine draws the own camera into (null when none).
    OvLocalDeviceManager(OvLiveObject *liveObject, std::function<IOvLiveVideoView *()> localView);
    ~OvLocalDeviceManager() override;

    void refreshDevices() override;
    void refreshDevicesLater() override;
    const OvLiveDeviceMap &deviceMap() const override;
    void selectSpeaker(const QString &id) override;
    OvLiveDevice currentSpeaker() const override;
    void selectMicphone(const QString &id) override;
    OvLiveDevice currentMicphone() const override;
    void selectCamera(const QString &id) override;
    OvLiveDevice currentCamera() const override;
    void enableCameraTest(bool on) override;
    void enableMicphoneTest(bool on) override;
    void playTestAudio(const QString &path, bool play) override;

    // The engine's own-camera view changed (setupLocalVideo): the camera test follows it.
    void localViewChanged();

    bool isCameraTestOn() const;
    bool isMicphoneTestOn() const;
    // The running parts of the tests, for callers that check them (null when not running).
    const OvCameraCapture *cameraTestCapture() const;
    const OvMicLevelMeter *micphoneMeter() const;
    const OvTestSoundPlayer *testSoundPlayer() const;

    // How often the lists are read again while nobody calls refreshDevices.
    void setPollInterval(int ms);
    int pollInterval() const;
    void setLaterReadDelay(int ms);

    // The lists as the system has them now (empty without the media plugin, but the test camera).
    static OvLiveDeviceMap readDevices();
    // The name of the sound device with the id (device name), or of the system's default for an
    // empty id; empty when there is none.
    static QString audioDevice(OvAudioMode mode, const QString &id);

private:
    void poll();
    void readLater();
    void applyDevices(const OvLiveDeviceMap &devices);
    OvLiveDevice findDevice(int type, const QString &id) const;
    void updateMicphoneTest();
    void updateCameraTest();
    void showCameraFrame(const QImage &frame);

    OvLiveObject *m_liveObject;
    std::function<IOvLiveVideoView *()> m_localView;
    OvLiveDeviceMap m_devices;
    OvLiveDevice m_speaker;
    OvLiveDevice m_micphone;
    OvLiveDevice m_camera;
    bool m_cameraTest = false;
    bool m_micphoneTest = false;
    QTimer m_poll;
    QTimer m_laterRead;
    QThreadPool m_pool;
    bool m_polling = false;
    quint64 m_generation = 0;
    std::shared_ptr<OvCameraCapture> m_capture;
    IOvLiveVideoView *m_captureView = nullptr;
    std::unique_ptr<OvMicLevelMeter> m_meter;
    std::unique_ptr<OvTestSoundPlayer> m_player;
};
