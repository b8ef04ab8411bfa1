#pragma once

#include "OvLiveBeautyParams.h"

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QString>

#include <memory>

// The effects on the own camera picture before it is encoded: beauty, then the face sticker.
// Settings may be changed from any thread and take effect from the next picture; apply() runs on
// one worker at a time, which owns the filters and their buffers.
// The image work is done by the effects plugin (see IOvFrameEffectsWorker.h), loaded when an
// effect is first set; without it (logged once) pictures pass unchanged.
class OvFrameEffects
{
public:
    OvFrameEffects();
    ~OvFrameEffects();

    // Process-wide: the face finder's cascade file (a deployment may name another); empty: Debian's.
    static void setCascadeFile(const QString &path);
    static QString cascadeFile();

    // The effects plugin's file: beside the program unless set (programs that run from other
    // folders, such as tests, name it). A change once the plugin is loaded has no effect.
    static void setPluginPath(const QString &path);
    static QString pluginPath();
    static bool isPluginLoaded();

    void setBeautyParams(const OvLiveBeautyParams &params);
    // "none_filter", an empty or an unknown id: no sticker.
    void setSticker(int bundleType, const QString &bundleItem);
    QString sticker() const;

    // Whether a picture would be changed now (settings as last given).
    bool isActive() const;
    // Applies the effects to a picture taken at timeMs (milliseconds on any steady clock).
    void apply(QImage &frame, qint64 timeMs);

    // What the face finder holds after the last picture, and how often it ran (worker thread only;
    // for tests and the benchmark).
    QRect face() const;
    quint64 detections() const;

private:
    struct Worker;

    mutable QMutex m_mutex;
    OvLiveBeautyParams m_pendingBeauty;
    QString m_pendingSticker;
    quint64 m_version = 0;
    bool m_beautyActive = false;
    // The worker's own copies and buffers.
    std::unique_ptr<Worker> m_worker;
};
