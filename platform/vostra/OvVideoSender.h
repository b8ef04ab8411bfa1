#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

class OvCameraCapture;
class OvFrameEffects;

// The own camera's video for the channel: takes the camera's pictures through the shared capture,
// at most kFramesPerSecond of them, and off the GUI thread scales each to at most kWidth x kHeight,
// applies the effects (beauty, sticker) and encodes it as a JPEG in a media packet with sequence
// number and capture time. While one picture is being worked on only the newest waiting one is
// kept. GUI thread only (the effects' settings may be changed from anywhere).
class OvVideoSender : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr int kFramesPerSecond = 15;
    static constexpr int kJpegQuality = 70;

    // publish gets each packet on the GUI thread.
    explicit OvVideoSender(std::function<void(const QByteArray &packet)> publish, QObject *parent = nullptr);
    ~OvVideoSender() override;

    // Which camera to send; takes effect at once while running.
    void setCamera(const QString &cameraId);
    // Opens the camera and sends (true), or stops sending and lets the camera go (false).
    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    // Whether a capture is held now (the camera is open for us).
    bool hasCapture() const { return m_capture != nullptr; }
    quint32 sentCount() const { return m_sequence; }

    // The effects applied to each picture from the next one on.
    OvFrameEffects &effects() { return *m_effects; }

    // A picture scaled to fit kWidth x kHeight, as it goes out.
    static QImage fitFrame(const QImage &frame);
    // One picture as it goes out (scaled to fit kWidth x kHeight, JPEG in a media packet).
    static QByteArray encodeFrame(const QImage &frame, quint32 sequence, qint64 captureMs);

signals:
    // Each picture as it is sent, effects applied, on the GUI thread (the own view shows it).
    void framePicked(const QImage &frame);

private:
    void reopen();
    void onFrame(const QImage &frame);
    void encodeNext();

    std::function<void(const QByteArray &)> m_publish;
    std::unique_ptr<OvFrameEffects> m_effects;
    QString m_cameraId;
    bool m_running = false;
    std::shared_ptr<OvCameraCapture> m_capture;
    QElapsedTimer m_sinceLast;
    bool m_encoding = false;
    QImage m_waiting;
    qint64 m_waitingCaptureMs = 0;
    quint32 m_sequence = 0;
    quint64 m_generation = 0;
    QThreadPool m_pool;
};
