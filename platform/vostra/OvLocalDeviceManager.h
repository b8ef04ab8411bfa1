#pragma once

#include "IOvLiveDeviceManager.h"

class OvLiveObject;

// Device services of the local engine. No capture or playback devices are reached yet,
// so the lists stay empty and selections of unknown ids are ignored.
class OvLocalDeviceManager : public IOvLiveDeviceManager
{
public:
    explicit OvLocalDeviceManager(OvLiveObject *liveObject);

    void refreshDevices() override;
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

    bool isCameraTestOn() const;
    bool isMicphoneTestOn() const;

private:
    // The listed device of the type with the id, or an empty pair.
    OvLiveDevice findDevice(int type, const QString &id) const;

    OvLiveObject *m_liveObject;
    OvLiveDeviceMap m_devices;
    OvLiveDevice m_speaker;
    OvLiveDevice m_micphone;
    OvLiveDevice m_camera;
    bool m_cameraTest = false;
    bool m_micphoneTest = false;
};
