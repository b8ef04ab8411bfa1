// libtarvo_effects.so: the effects' image work on OpenCV. Only the entry points are seen from
// outside.
#include "IOvFrameEffectsWorker.h"
#include "OvBeautyFilter.h"
#include "OvFaceSticker.h"
#include "OvFaceTracker.h"

#include <QDebug>

namespace {

// Runs beauty first, then finds the face and draws the sticker on the same picture. The tracker
// and its buffers live as long as the worker, so calls to apply() must not overlap.
class OvFrameEffectsWorker final : public IOvFrameEffectsWorker
{
public:
    void setBeautyParams(const OvLiveBeautyParams &params) override { m_beauty.setParams(params); }
    bool beautyActive() const override { return m_beauty.isActive(); }
    void setSticker(const QString &id) override
    {
        // The host passes the sticker again after a beauty change too; returning here keeps the
        // held face instead of starting the search anew.
        if (m_sticker == id)
            return;
        m_sticker = id;
        m_tracker.reset();
    }
    bool knowsSticker(const QString &id) const override { return OvFaceSticker::isKnown(id); }
    QRect face() const override { return m_tracker.face(); }
    quint64 detections() const override { return m_tracker.detections(); }
    QString defaultCascadeFile() const override { return OvFaceTracker::defaultCascadeFile(); }

    void apply(QImage &frame, qint64 timeMs, const QString &cascadeFile) override
    {
        if (frame.isNull())
            return;
        if (m_beauty.isActive())
            m_beauty.apply(frame);
        // Without a sticker the cascade is neither loaded nor run.
        if (m_sticker.isEmpty())
            return;
        // The path matters only until a cascade has loaded; after a failure, only a different path
        // is tried.
        if (!m_tracker.isLoaded()) {
            const QString file = cascadeFile.isEmpty() ? OvFaceTracker::defaultCascadeFile() : cascadeFile;
            if (file == m_failedCascade)
                return;
            if (!m_tracker.load(file)) {
                m_failedCascade = file;
                qWarning("vostra: the face finder's cascade cannot be read; no stickers");
                return;
            }
        }
        // The matrix below reads four bytes a pixel straight from the picture, so other formats
        // are converted first. The caller's picture then keeps the new format.
        if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
            frame = frame.convertToFormat(QImage::Format_RGB32);
        // The face is looked for in the picture as the members see it (after beauty).
        const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, const_cast<uchar *>(frame.constBits()),
                           size_t(frame.bytesPerLine()));
        // Tracked before drawing, because the matrix shares the picture's pixels and the sticker
        // would otherwise cover the face being looked for.
        const QRect found = m_tracker.track(bgra, timeMs);
        m_art.draw(frame, m_sticker, found);
    }

private:
    OvBeautyFilter m_beauty;
    QString m_sticker;
    OvFaceTracker m_tracker;
    OvFaceSticker m_art;
    QString m_failedCascade; // the cascade file that could not be read, so it is not tried each picture
};

} // namespace

// C linkage keeps the names unmangled, so the host can look them up as plain symbols.
#define OV_EFFECTS_EXPORT extern "C" __attribute__((visibility("default")))

OV_EFFECTS_EXPORT int vostraEffectsInterfaceVersion()
{
    return OV_EFFECTS_PLUGIN_INTERFACE_VERSION;
}

OV_EFFECTS_EXPORT IOvFrameEffectsWorker *vostraCreateEffectsWorker()
{
    return new OvFrameEffectsWorker;
}

// Takes back what vostraCreateEffectsWorker() returned; null is accepted, since delete ignores it.
OV_EFFECTS_EXPORT void vostraDestroyEffectsWorker(IOvFrameEffectsWorker *worker)
{
    delete worker;
}
