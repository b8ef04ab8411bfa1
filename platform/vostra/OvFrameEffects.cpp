#include "OvFrameEffects.h"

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

OvFrameEffects::OvFrameEffects() = default;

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
    {
        QMutexLocker lock(&m_mutex);
        if (m_version != m_appliedVersion) {
            m_appliedVersion = m_version;
            m_beauty.setParams(m_pendingBeauty);
            if (m_sticker != m_pendingSticker) {
                m_sticker = m_pendingSticker;
                m_tracker.reset();
            }
        }
    }
    if (frame.isNull())
        return;
    if (m_beauty.isActive())
        m_beauty.apply(frame);
    if (m_sticker.isEmpty())
        return;
    if (!m_tracker.isLoaded()) {
        const QString file = cascadeFile();
        if (file == m_failedCascade)
            return;
        if (!m_tracker.load(file)) {
            m_failedCascade = file;
            qWarning("vostra: the face finder's cascade cannot be read; no stickers");
            return;
        }
    }
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame = frame.convertToFormat(QImage::Format_RGB32);
    // The face is looked for in the picture as the members see it (after beauty).
    const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, const_cast<uchar *>(frame.constBits()),
                       size_t(frame.bytesPerLine()));
    const QRect face = m_tracker.track(bgra, timeMs);
    m_art.draw(frame, m_sticker, face);
}
