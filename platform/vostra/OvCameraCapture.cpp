/*
 * Opens a camera once per id and hands the same running capture to everyone who acquires it. The
 * holders' shared pointers own the capture, while the map keeps only weak ones. Frames from the
 * test camera or the media backend meet in deliver, which passes them on by signal. When the last
 * pointer goes, its deleter stops the source and the map entry is removed.
 */
#include "OvCameraCapture.h"

#include "IOvMediaBackend.h"
#include "OvMediaBackend.h"
#include "OvTestCamera.h"

#include <QMap>
#include <QtDebug>

namespace {
QMap<QString, std::weak_ptr<OvCameraCapture>> &captures()
{
    static QMap<QString, std::weak_ptr<OvCameraCapture>> map;
    return map;
}
} // namespace

std::shared_ptr<OvCameraCapture> OvCameraCapture::acquire(const QString &cameraId)
{
    if (cameraId.isEmpty())
        return nullptr;
    // An unknown id and a capture already let go both give null here, so either way a new one is
    // started.
    if (std::shared_ptr<OvCameraCapture> shared = captures().value(cameraId).lock())
        return shared;
    auto *capture = new OvCameraCapture(cameraId);
    if (!capture->start()) {
        delete capture;
        return nullptr;
    }
    // A holder may let go from inside a frame slot: stop at once, delete once the signal returned.
    std::shared_ptr<OvCameraCapture> shared(capture, [](OvCameraCapture *c) {
        c->stop();
        c->deleteLater();
    });
    captures()[cameraId] = shared;
    return shared;
}

OvCameraCapture::OvCameraCapture(const QString &cameraId)
    : m_id(cameraId)
{
}

OvCameraCapture::~OvCameraCapture()
{
    stop();
}

bool OvCameraCapture::start()
{
    if (m_id == OvTestCamera::deviceId()) {
        if (!OvTestCamera::isPlugged())
            return false;
        m_testCamera = new OvTestCamera(this);
        connect(m_testCamera, &OvTestCamera::frameReady, this, &OvCameraCapture::deliver);
        m_testCamera->start();
        return true;
    }
    if (IOvMediaBackend *media = OvMediaBackend::get()) {
        m_camera.reset(media->openCamera(
            m_id, this, [this](const QImage &frame) { deliver(frame); },
            [this](const QString &reason) { emit failed(reason); }));
    }
    if (!m_camera)
        qWarning() << "vostra: no camera with id" << m_id;
    return m_camera != nullptr;
}

void OvCameraCapture::stop()
{
    if (m_testCamera)
        m_testCamera->stop();
    if (m_camera)
        m_camera->stop();
    // A later acquire of the same id makes a new capture.
    auto it = captures().find(m_id);
    // The destructor calls stop() again, maybe after a new acquire of this id; that entry is not
    // expired and must stay.
    if (it != captures().end() && it.value().expired())
        captures().erase(it);
}

QString OvCameraCapture::cameraId() const
{
    return m_id;
}

quint64 OvCameraCapture::frameCount() const
{
    return m_frames;
}

QImage OvCameraCapture::lastFrame() const
{
    return m_last;
}

void OvCameraCapture::deliver(const QImage &frame)
{
    // Count and picture are updated before the signal, so slots already read the new values.
    ++m_frames;
    m_last = frame;
    emit frameReady(frame);
}
