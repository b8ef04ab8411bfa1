/*
 * Device calls are logged on the engine as "devices.<operation>", while the answers come from two
 * local stores: the lists given by setDeviceMap() and the current device of each type. The select
 * methods record first and then look the id up in those lists, so an id that matches nothing still
 * shows in the log.
 */
#include "OvRecordingDeviceManager.h"

#include "OvRecordingLiveEngine.h"

OvRecordingDeviceManager::OvRecordingDeviceManager(const OvRecordingLiveEngine *engine)
    : m_engine(engine)
{
}

void OvRecordingDeviceManager::refreshDevices()
{
    m_engine->record(QStringLiteral("devices.refreshDevices"));
}

const OvLiveDeviceMap &OvRecordingDeviceManager::deviceMap() const
{
    m_engine->record(QStringLiteral("devices.deviceMap"), {}, true);
    // This is a reference to the member, so a later setDeviceMap() changes what the caller sees
    // through it.
    return m_devices;
}

void OvRecordingDeviceManager::selectSpeaker(const QString &id)
{
    m_engine->record(QStringLiteral("devices.selectSpeaker"), {id});
    select(OV_DEVICE_SPEAKER, id);
}

OvLiveDevice OvRecordingDeviceManager::currentSpeaker() const
{
    m_engine->record(QStringLiteral("devices.currentSpeaker"), {}, true);
    // With no speaker chosen yet, value() gives a default-constructed device.
    return m_current.value(OV_DEVICE_SPEAKER);
}

void OvRecordingDeviceManager::selectMicphone(const QString &id)
{
    m_engine->record(QStringLiteral("devices.selectMicphone"), {id});
    select(OV_DEVICE_MICPHONE, id);
}

OvLiveDevice OvRecordingDeviceManager::currentMicphone() const
{
    m_engine->record(QStringLiteral("devices.currentMicphone"), {}, true);
    return m_current.value(OV_DEVICE_MICPHONE);
}

void OvRecordingDeviceManager::selectCamera(const QString &id)
{
    m_engine->record(QStringLiteral("devices.selectCamera"), {id});
    select(OV_DEVICE_CAMERA, id);
}

OvLiveDevice OvRecordingDeviceManager::currentCamera() const
{
    m_engine->record(QStringLiteral("devices.currentCamera"), {}, true);
    return m_current.value(OV_DEVICE_CAMERA);
}

void OvRecordingDeviceManager::enableCameraTest(bool on)
{
    m_engine->record(QStringLiteral("devices.enableCameraTest"), {on});
}

void OvRecordingDeviceManager::enableMicphoneTest(bool on)
{
    m_engine->record(QStringLiteral("devices.enableMicphoneTest"), {on});
}

void OvRecordingDeviceManager::playTestAudio(const QString &path, bool play)
{
    m_engine->record(QStringLiteral("devices.playTestAudio"), {path, play});
}

void OvRecordingDeviceManager::setDeviceMap(const OvLiveDeviceMap &devices)
{
    // The current devices stay as they were, even if the new lists no longer hold them.
    m_devices = devices;
}

void OvRecordingDeviceManager::setCurrent(int type, const OvLiveDevice &device)
{
    // The device need not be in the lists, and nothing is recorded.
    m_current[type] = device;
}

void OvRecordingDeviceManager::select(int type, const QString &id)
{
    // The id is the second half of the pair. With ids "a" and "b" listed, selecting "b" makes the
    // second device current, while "c" leaves the earlier choice.
    for (const OvLiveDevice &device : m_devices.value(type)) {
        if (device.second == id) {
            m_current[type] = device;
            return;
        }
    }
}
