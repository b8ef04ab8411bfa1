#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class IOvCameraSource;
class OvTestCamera;

// One running capture of one camera, shared by everyone who shows that camera's picture (the
// device test and, in a class, the own video), so the device is opened once. Frames arrive as
// frameReady on the GUI thread. The capture stops when the last holder lets go. GUI thread only.
class OvCameraCapture : public QObject
{
    Q_OBJECT

public:
    // The capture of the camera with this id (the test camera's id included), started; an
    // existing one is shared. Null when no camera has the id.
    static std::shared_ptr<OvCameraCapture> acquire(const QString &cameraId);

    ~OvCameraCapture() override;

    QString cameraId() const;
    // Frames delivered so far.
    quint64 frameCount() const;
    QImage lastFrame() const;

signals:
    void frameReady(const QImage &frame);
    // The camera stopped with an error (unplugged, busy, ...).
    void failed(const QString &reason);

private:
    explicit OvCameraCapture(const QString &cameraId);
    bool start();
    void stop();
    void deliver(const QImage &frame);

    QString m_id;
    std::unique_ptr<IOvCameraSource> m_camera; // a real camera, through the media plugin
    OvTestCamera *m_testCamera = nullptr;
    quint64 m_frames = 0;
    QImage m_last;
};
