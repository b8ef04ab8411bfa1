#include "OvLocalDeviceManager.h"

#include "IOvLiveVideoView.h"
#include "OvCameraCapture.h"
#include "OvLiveObject.h"
#include "OvMediaBackend.h"
#include "OvMicLevelMeter.h"
#include "OvTestCamera.h"
#include "OvTestSoundPlayer.h"

#include <QMap>
#include <QStringList>
#include <QtDebug>

OvLocalDeviceManager::OvLocalDeviceManager(OvLiveObject *liveObject, std::function<IOvLiveVideoView *()> localView)
    : m_liveObject(liveObject)
    , m_localView(std::move(localView))
{
    m_poll.setInterval(kPollIntervalMs);
    m_pool.setMaxThreadCount(1);
    connect(&m_poll, &QTimer::timeout, this, &OvLocalDeviceManager::poll);
    m_laterRead.setSingleShot(true);
    m_laterRead.setInterval(kLaterReadDelayMs);
    connect(&m_laterRead, &QTimer::timeout, this, &OvLocalDeviceManager::readLater);
}

OvLocalDeviceManager::~OvLocalDeviceManager()
{
    // A read in flight posts back to this object: it must end first.
    m_poll.stop();
    m_laterRead.stop();
    m_pool.waitForDone();
    // Close every device before the lists and views go.
    m_player.reset();
    m_meter.reset();
    m_capture.reset();
}

OvLiveDeviceMap OvLocalDeviceManager::readDevices()
{
    OvLiveDeviceMap map;
    // Every type has its entry, an empty list when it has no device.
    OvLiveDeviceList &micphones = map[OV_DEVICE_MICPHONE];
    OvLiveDeviceList &speakers = map[OV_DEVICE_SPEAKER];
    OvLiveDeviceList &cameras = map[OV_DEVICE_CAMERA];
    if (const IOvMediaBackend *media = OvMediaBackend::get()) {
        for (const QString &name : media->audioDevices(OvAudioMode::Input))
            micphones.append({name, name});
        for (const QString &name : media->audioDevices(OvAudioMode::Output))
            speakers.append({name, name});
        for (const OvCameraDevice &camera : media->cameras())
            cameras.append({camera.description, camera.id});
    }
    if (OvTestCamera::isPlugged())
        cameras.append({OvTestCamera::deviceName(), OvTestCamera::deviceId()});
    return map;
}

QString OvLocalDeviceManager::audioDevice(OvAudioMode mode, const QString &id)
{
    const IOvMediaBackend *media = OvMediaBackend::get();
    return media ? media->audioDevice(mode, id) : QString();
}

void OvLocalDeviceManager::refreshDevices()
{
    applyDevices(readDevices());
}

void OvLocalDeviceManager::refreshDevicesLater()
{
    // Reading competes with the start-up for the processor (the sound plugins load and read their
    // configuration), so it waits a moment; calls meanwhile share the one read.
    if (!m_laterRead.isActive())
        m_laterRead.start();
}

void OvLocalDeviceManager::setLaterReadDelay(int ms)
{
    m_laterRead.setInterval(qMax(0, ms));
}

void OvLocalDeviceManager::readLater()
{
    const quint64 generation = m_generation;
    m_pool.start([this, generation]() {
        const OvLiveDeviceMap devices = readDevices();
        QMetaObject::invokeMethod(
            this,
            [this, devices, generation]() {
                // A refresh meanwhile read newer lists than these.
                if (generation == m_generation)
                    applyDevices(devices);
            },
            Qt::QueuedConnection);
    });
}

void OvLocalDeviceManager::applyDevices(const OvLiveDeviceMap &devices)
{
    ++m_generation;
    m_devices = devices;
    // Forget selections whose device is gone.
    m_speaker = findDevice(OV_DEVICE_SPEAKER, m_speaker.second);
    m_micphone = findDevice(OV_DEVICE_MICPHONE, m_micphone.second);
    m_camera = findDevice(OV_DEVICE_CAMERA, m_camera.second);
    // A test whose device went away stops; the next selection or a replug starts it again.
    updateMicphoneTest();
    updateCameraTest();
    if (!m_poll.isActive())
        m_poll.start();
    m_liveObject->postSignal(&OvLiveObject::onLiveDeviceUpdate);
}

void OvLocalDeviceManager::poll()
{
    // Reading the lists takes a while: it runs on a worker, one read at a time, and the GUI thread
    // only compares the result.
    if (m_polling)
        return;
    m_polling = true;
    const quint64 generation = m_generation;
    m_pool.start([this, generation]() {
        const OvLiveDeviceMap devices = readDevices();
        QMetaObject::invokeMethod(this, [this, devices, generation]() {
            m_polling = false;
            // A refresh meanwhile read newer lists than these.
            if (generation == m_generation && devices != m_devices)
                applyDevices(devices);
        }, Qt::QueuedConnection);
    });
}

void OvLocalDeviceManager::setPollInterval(int ms)
{
    m_poll.setInterval(qMax(1, ms));
}

int OvLocalDeviceManager::pollInterval() const
{
    return m_poll.interval();
}

const OvLiveDeviceMap &OvLocalDeviceManager::deviceMap() const
{
    return m_devices;
}

void OvLocalDeviceManager::selectSpeaker(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_SPEAKER, id);
    if (device.second.isEmpty())
        return;
    m_speaker = device;
}

OvLiveDevice OvLocalDeviceManager::currentSpeaker() const
{
    return m_speaker;
}

void OvLocalDeviceManager::selectMicphone(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_MICPHONE, id);
    if (device.second.isEmpty())
        return;
    m_micphone = device;
    updateMicphoneTest();
}

OvLiveDevice OvLocalDeviceManager::currentMicphone() const
{
    return m_micphone;
}

void OvLocalDeviceManager::selectCamera(const QString &id)
{
    const OvLiveDevice device = findDevice(OV_DEVICE_CAMERA, id);
    if (device.second.isEmpty())
        return;
    m_camera = device;
    updateCameraTest();
}

OvLiveDevice OvLocalDeviceManager::currentCamera() const
{
    return m_camera;
}

void OvLocalDeviceManager::enableCameraTest(bool on)
{
    m_cameraTest = on;
    updateCameraTest();
}

void OvLocalDeviceManager::enableMicphoneTest(bool on)
{
    m_micphoneTest = on;
    updateMicphoneTest();
}

void OvLocalDeviceManager::playTestAudio(const QString &path, bool play)
{
    if (!play) {
        if (m_player)
            m_player->stop();
        return;
    }
    if (!m_player)
        m_player = std::make_unique<OvTestSoundPlayer>();
    // The speaker in use, or the system's default while none is chosen.
    m_player->play(path, audioDevice(OvAudioMode::Output, m_speaker.second));
}

void OvLocalDeviceManager::localViewChanged()
{
    updateCameraTest();
}

void OvLocalDeviceManager::updateMicphoneTest()
{
    if (!m_micphoneTest) {
        m_meter.reset();
        return;
    }
    const QString device = audioDevice(OvAudioMode::Input, m_micphone.second);
    if (device.isEmpty()) {
        m_meter.reset();
        return;
    }
    if (m_meter && m_meter->isRunning() && m_meter->deviceName() == device)
        return;
    m_meter = std::make_unique<OvMicLevelMeter>();
    connect(m_meter.get(), &OvMicLevelMeter::levelMeasured, this,
            [this](int level) { m_liveObject->postSignal(&OvLiveObject::onLiveVolumeChange, QString(), level); });
    if (!m_meter->start(device))
        m_meter.reset();
}

void OvLocalDeviceManager::updateCameraTest()
{
    IOvLiveVideoView *view = m_localView ? m_localView() : nullptr;
    // The camera in use, or the first one while none is chosen.
    QString cameraId = m_camera.second;
    if (cameraId.isEmpty() && !m_devices.value(OV_DEVICE_CAMERA).isEmpty())
        cameraId = m_devices.value(OV_DEVICE_CAMERA).first().second;
    const bool run = m_cameraTest && view && !cameraId.isEmpty();
    if (run && m_capture && m_capture->cameraId() == cameraId && m_captureView == view)
        return;
    const bool wasRunning = m_capture != nullptr;
    if (m_capture) {
        disconnect(m_capture.get(), nullptr, this, nullptr);
        m_capture.reset();
    }
    // A view given up was cleared by the engine already (and may be gone): only the current one is touched.
    m_captureView = nullptr;
    if (!run) {
        // The test's last picture goes; a picture someone else drew stays.
        if (view && wasRunning)
            view->clearFrame();
        return;
    }
    m_capture = OvCameraCapture::acquire(cameraId);
    if (!m_capture)
        return;
    m_captureView = view;
    connect(m_capture.get(), &OvCameraCapture::frameReady, this, &OvLocalDeviceManager::showCameraFrame);
    if (!m_capture->lastFrame().isNull())
        view->renderFrame(m_capture->lastFrame());
}

void OvLocalDeviceManager::showCameraFrame(const QImage &frame)
{
    // The view may have gone since the last frame; ask the engine, which notices that.
    IOvLiveVideoView *view = m_localView ? m_localView() : nullptr;
    if (!view || view != m_captureView) {
        updateCameraTest();
        return;
    }
    view->renderFrame(frame);
}

bool OvLocalDeviceManager::isCameraTestOn() const
{
    return m_cameraTest;
}

bool OvLocalDeviceManager::isMicphoneTestOn() const
{
    return m_micphoneTest;
}

const OvCameraCapture *OvLocalDeviceManager::cameraTestCapture() const
{
    return m_capture.get();
}

const OvMicLevelMeter *OvLocalDeviceManager::micphoneMeter() const
{
    return m_meter.get();
}

const OvTestSoundPlayer *OvLocalDeviceManager::testSoundPlayer() const
{
    return m_player.get();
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
