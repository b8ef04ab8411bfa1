#pragma once

#include "IOvLiveDeviceManager.h"

class OvRecordingLiveEngine;

// The recording engine's device manager: records "devices.<operation>"; the test gives the lists.
// A selection makes the listed device of that id current (an unknown id is ignored).
class OvRecordingDeviceManager : public IOvLiveDeviceManager
{
public:
    explicit OvRecordingDeviceManager(const OvRecordingLiveEngine *engine);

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

    void setDeviceMap(const OvLiveDeviceMap &devices);
    // Sets the current device of a type (1 microphone, 2 speaker, 3 camera) directly.
    void setCurrent(int type, const OvLiveDevice &device);

private:
    void select(int type, const QString &id);

    const OvRecordingLiveEngine *m_engine;
    OvLiveDeviceMap m_devices;
    QMap<int, OvLiveDevice> m_current;
};
