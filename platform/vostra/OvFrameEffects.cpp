#include "OvFrameEffects.h"

#include "OvBeautyFilter.h"
#include "OvFaceSticker.h"
#include "OvFaceTracker.h"

#include <QDebug>
#include <QMutexLocker>

namespace {
QMutex &cascadeMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &cascadePath()
{
    static QString path;
    return path;
}
} // namespace

struct OvFrameEffects::Worker {
    quint64 appliedVersion = ~quint64(0);
    OvBeautyFilter beauty;
    QString sticker;
    OvFaceTracker tracker;
    OvFaceSticker art;
    QString failedCascade; // the cascade file that could not be read, so it is not tried each picture
};

OvFrameEffects::OvFrameEffects()
    : m_worker(std::make_unique<Worker>())
{
}

OvFrameEffects::~OvFrameEffects() = default;

QRect OvFrameEffects::face() const
{
    return m_worker->tracker.face();
}

quint64 OvFrameEffects::detections() const
{
    return m_worker->tracker.detections();
}

void OvFrameEffects::setCascadeFile(const QString &path)
{
    QMutexLocker lock(&cascadeMutex());
    cascadePath() = path;
}

QString OvFrameEffects::cascadeFile()
{
    QMutexLocker lock(&cascadeMutex());
    return cascadePath().isEmpty() ? OvFaceTracker::defaultCascadeFile() : cascadePath();
}

void OvFrameEffects::setBeautyParams(const OvLiveBeautyParams &params)
{
    OvBeautyFilter probe;
    probe.setParams(params);
    QMutexLocker lock(&m_mutex);
    m_pendingBeauty = params;
    m_beautyActive = probe.isActive();
    ++m_version;
}

void OvFrameEffects::setSticker(int bundleType, const QString &bundleItem)
{
    QString id;
    if (bundleItem != QLatin1String("none_filter") && !bundleItem.isEmpty()) {
        if (OvFaceSticker::isKnown(bundleItem))
            id = bundleItem;
        else
            qInfo().noquote() << "vostra: no sticker of the id" << bundleItem.left(40) << "type" << bundleType;
    }
    QMutexLocker lock(&m_mutex);
    m_pendingSticker = id;
    ++m_version;
}

QString OvFrameEffects::sticker() const
{
    QMutexLocker lock(&m_mutex);
    return m_pendingSticker;
}

bool OvFrameEffects::isActive() const
{
    QMutexLocker lock(&m_mutex);
    return m_beautyActive || !m_pendingSticker.isEmpty();
}

void OvFrameEffects::apply(QImage &frame, qint64 timeMs)
{
    Worker &w = *m_worker;
    {
        QMutexLocker lock(&m_mutex);
        if (m_version != w.appliedVersion) {
            w.appliedVersion = m_version;
            w.beauty.setParams(m_pendingBeauty);
            if (w.sticker != m_pendingSticker) {
                w.sticker = m_pendingSticker;
                w.tracker.reset();
            }
        }
    }
    if (frame.isNull())
        return;
    if (w.beauty.isActive())
        w.beauty.apply(frame);
    if (w.sticker.isEmpty())
        return;
    if (!w.tracker.isLoaded()) {
        const QString file = cascadeFile();
        if (file == w.failedCascade)
            return;
        if (!w.tracker.load(file)) {
            w.failedCascade = file;
            qWarning("vostra: the face finder's cascade cannot be read; no stickers");
            return;
        }
    }
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame = frame.convertToFormat(QImage::Format_RGB32);
    // The face is looked for in the picture as the members see it (after beauty).
    const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, const_cast<uchar *>(frame.constBits()),
                       size_t(frame.bytesPerLine()));
    const QRect face = w.tracker.track(bgra, timeMs);
    w.art.draw(frame, w.sticker, face);
}
