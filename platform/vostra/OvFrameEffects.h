#pragma once

#include "OvBeautyFilter.h"
#include "OvFaceSticker.h"
#include "OvFaceTracker.h"
#include "OvLiveBeautyParams.h"

#include <QImage>
#include <QMutex>
#include <QString>

// The effects on the own camera picture before it is encoded: beauty, then the face sticker.
// Settings may be changed from any thread and take effect from the next picture; apply() runs on
// one worker at a time, which owns the filters and their buffers.
class OvFrameEffects
{
public:
    OvFrameEffects();

    // Process-wide: the face finder's cascade file (a deployment may name another); empty: Debian's.
    static void setCascadeFile(const QString &path);
    static QString cascadeFile();

    void setBeautyParams(const OvLiveBeautyParams &params);
    // "none_filter", an empty or an unknown id: no sticker.
    void setSticker(int bundleType, const QString &bundleItem);
    QString sticker() const;

    // Whether a picture would be changed now (settings as last given).
    bool isActive() const;
    // Applies the effects to a picture taken at timeMs (milliseconds on any steady clock).
    void apply(QImage &frame, qint64 timeMs);

    // The worker's parts, for tests and the benchmark (worker thread only).
    const OvFaceTracker &tracker() const { return m_tracker; }

private:
    mutable QMutex m_mutex;
    OvLiveBeautyParams m_pendingBeauty;
    QString m_pendingSticker;
    quint64 m_version = 0;
    bool m_beautyActive = false;

    // The worker's own copies.
    quint64 m_appliedVersion = ~quint64(0);
    OvBeautyFilter m_beauty;
    QString m_sticker;
    OvFaceTracker m_tracker;
    QString m_failedCascade; // the cascade file that could not be read, so it is not tried each picture
    OvFaceSticker m_art;
};
