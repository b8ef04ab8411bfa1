/*
 * Turns camera frames into JPEG video packets, with scaling, effects and encoding on a single
 * worker thread. A frame that passes the rate limit becomes the waiting one, replacing any older
 * frame, and encodeNext() hands it to the worker. The result is queued back to the sender's
 * thread, which announces the picture, publishes the packet and starts on the next waiting frame.
 * Each reopen raises a generation number, so results from an earlier camera or run are discarded.
 */
#include "OvVideoSender.h"

#include "OvCameraCapture.h"
#include "OvFrameEffects.h"
#include "OvMediaPacket.h"

#include <QBuffer>
#include <QDateTime>

namespace {
// A camera's clock jitters; frames closer than this to the last sent one are skipped.
constexpr int kMinIntervalMs = 1000 / OvVideoSender::kFramesPerSecond - 8;
} // namespace

OvVideoSender::OvVideoSender(std::function<void(const QByteArray &packet)> publish, QObject *parent)
    : QObject(parent)
    , m_publish(std::move(publish))
    , m_effects(std::make_unique<OvFrameEffects>())
{
    // After a reopen an old job may still be running when a new one is queued; a single thread
    // makes them take turns.
    m_pool.setMaxThreadCount(1);
}

OvVideoSender::~OvVideoSender()
{
    ++m_generation;
    // A running job uses m_effects through a bare pointer, so it must end before the members are
    // destroyed.
    m_pool.waitForDone();
}

void OvVideoSender::setCamera(const QString &cameraId)
{
    if (cameraId == m_cameraId)
        return;
    m_cameraId = cameraId;
    if (m_running)
        reopen();
}

void OvVideoSender::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    reopen();
}

void OvVideoSender::reopen()
{
    if (m_capture) {
        disconnect(m_capture.get(), nullptr, this, nullptr);
        m_capture.reset();
    }
    ++m_generation;
    m_waiting = QImage();
    // A job still running carries the old generation, so its result will not clear this flag; left
    // set, it would keep new frames from ever being encoded.
    m_encoding = false;
    if (!m_running || m_cameraId.isEmpty())
        return;
    m_capture = OvCameraCapture::acquire(m_cameraId);
    if (!m_capture) {
        qWarning("vostra: the camera for the own video could not be opened");
        return;
    }
    // With the timer invalid, the new camera's first frame skips the interval check.
    m_sinceLast.invalidate();
    connect(m_capture.get(), &OvCameraCapture::frameReady, this, &OvVideoSender::onFrame);
}

void OvVideoSender::onFrame(const QImage &frame)
{
    if (!m_running || frame.isNull())
        return;
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < kMinIntervalMs)
        return;
    m_sinceLast.start();
    m_waiting = frame;
    m_waitingCaptureMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_encoding)
        encodeNext();
}

void OvVideoSender::encodeNext()
{
    if (m_waiting.isNull()) {
        m_encoding = false;
        return;
    }
    m_encoding = true;
    const QImage frame = std::exchange(m_waiting, QImage());
    // Numbered only when encoding starts, so replaced frames leave no gap that a receiver would
    // count as loss. The count continues across reopens.
    const quint32 sequence = m_sequence++;
    const qint64 captureMs = m_waitingCaptureMs;
    const quint64 generation = m_generation;
    // The destructor waits for the pool, and a queued call to a deleted sender is dropped.
    // The pool has one thread, so the effects (and their buffers) are used by one worker at a time.
    OvFrameEffects *effects = m_effects.get();
    m_pool.start([this, effects, frame, sequence, captureMs, generation]() {
        QImage picture = fitFrame(frame);
        effects->apply(picture, captureMs);
        const QByteArray packet = encodeFrame(picture, sequence, captureMs);
        QMetaObject::invokeMethod(
            this,
            [this, picture, packet, generation]() {
                // A stale result must not call encodeNext() either, as the new run drives its own
                // chain.
                if (generation != m_generation)
                    return;
                emit framePicked(picture);
                if (!packet.isEmpty())
                    m_publish(packet);
                encodeNext();
            },
            Qt::QueuedConnection);
    });
}

QImage OvVideoSender::fitFrame(const QImage &frame)
{
    // Smaller frames are never enlarged; larger ones keep their proportions, so one side may end
    // up below its limit.
    if (frame.width() > kWidth || frame.height() > kHeight)
        return frame.scaled(kWidth, kHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return frame;
}

QByteArray OvVideoSender::encodeFrame(const QImage &frame, quint32 sequence, qint64 captureMs)
{
    const QImage picture = fitFrame(frame);
    OvMediaPacket packet;
    packet.kind = OvMediaPacket::Video;
    // The size is taken after fitting, since the receiver rejects a picture whose JPEG header
    // differs from the declared size.
    packet.width = quint16(picture.width());
    packet.height = quint16(picture.height());
    packet.sequence = sequence;
    packet.captureMs = captureMs;
    QBuffer buffer(&packet.data);
    buffer.open(QIODevice::WriteOnly);
    // An empty result means a null frame or failed encoding, and encodeNext() then publishes
    // nothing.
    if (picture.isNull() || !picture.save(&buffer, "JPEG", kJpegQuality))
        return QByteArray();
    return packet.encode();
}
