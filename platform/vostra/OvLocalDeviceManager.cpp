#include "OvLocalDeviceManager.h"

#include "OvLiveObject.h"

OvLocalDeviceManager::OvLocalDeviceManager(OvLiveObject *liveObject)
    : m_liveObject(liveObject)
{
}

void OvLocalDeviceManager::refreshDevices()
{
    // Forget selections whose device is gone.
    m_speaker = findDevice(OV_DEVICE_SPEAKER, m_speaker.second);
    m_micphone = findDevice(OV_DEVICE_MICPHONE, m_micphone.second);
    m_camera = findDevice(OV_DEVICE_CAMERA, m_camera.second);
    m_liveObject->postSignal(&OvLiveObject::onLiveDeviceUpdate);
}

const OvLiveDeviceMap &OvLocalDeviceManager::deviceMap() const
{
    return m_devices;
}

void OvLocalDeviceManager::selectSpeaker(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_SPEAKER, id);
    if (!device.second.isEmpty())
        m_speaker = device;
}

OvLiveDevice OvLocalDeviceManager::currentSpeaker() const
{
    return m_speaker;
}

void OvLocalDeviceManager::selectMicphone(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_MICPHONE, id);
    if (!device.second.isEmpty())
        m_micphone = device;
}

OvLiveDevice OvLocalDeviceManager::currentMicphone() const
{
    return m_micphone;
}

void OvLocalDeviceManager::selectCamera(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_CAMERA, id);
    if (!device.second.isEmpty())
        m_camera = device;
}

OvLiveDevice OvLocalDeviceManager::currentCamera() const
{
    return m_camera;
}

void OvLocalDeviceManager::enableCameraTest(bool on)
{
    // Without a camera there is no picture to show; the flag is kept for when one appears.
    m_cameraTest = on;
}

void OvLocalDeviceManager::enableMicphoneTest(bool on)
{
    // Without a microphone no levels are reported.
    m_micphoneTest = on;
}

void OvLocalDeviceManager::playTestAudio(const QString &path, bool play)
{
    // Without a speaker in use there is nothing to play on.
    Q_UNUSED(path);
    Q_UNUSED(play);
}

bool OvLocalDeviceManager::isCameraTestOn() const
{
    return m_cameraTest;
}

bool OvLocalDeviceManager::isMicphoneTestOn() const
{
    return m_micphoneTest;
}

OvLiveDevice OvLocalDeviceManager::findDevice(int type, const QString &id) const
{
    if (id.isEmpty())
        return {};
    for (const OvLiveDevice &device : m_devices.value(type)) {
        if (device.second == id)
            return device;
    }
    return {};
}
