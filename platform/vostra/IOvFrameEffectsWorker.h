#pragma once

#include "OvLiveBeautyParams.h"

#include <QImage>
#include <QRect>
#include <QString>

// The image work of the own-picture effects (beauty, face finder, stickers), built on OpenCV in a
// plugin of its own, libtarvo_effects.so beside the program: OvFrameEffects loads it when an effect
// is first asked for, so a start or a class without effects never maps OpenCV.
// Not thread-safe: one worker per OvFrameEffects, used by one thread at a time.
class IOvFrameEffectsWorker
{
public:
    virtual ~IOvFrameEffectsWorker() = default;

    virtual void setBeautyParams(const OvLiveBeautyParams &params) = 0;
    // Whether the beauty settings would change any picture.
    virtual bool beautyActive() const = 0;
    // A sticker id ("none_filter" and empty are no sticker); a change starts the face finder afresh.
    virtual void setSticker(const QString &id) = 0;
    virtual bool knowsSticker(const QString &id) const = 0;
    // Beauty, then the sticker on the face found with the cascade file (empty: the default one).
    virtual void apply(QImage &frame, qint64 timeMs, const QString &cascadeFile) = 0;
    virtual QRect face() const = 0;
    virtual quint64 detections() const = 0;
    virtual QString defaultCascadeFile() const = 0;
};

// The plugin's entry points, looked up by name. The version changes with the interface above (or
// OvLiveBeautyParams), so a stale plugin is refused rather than called.
#define OV_EFFECTS_PLUGIN_INTERFACE_VERSION 1
extern "C" {
typedef int (*OvEffectsInterfaceVersionFn)();
typedef IOvFrameEffectsWorker *(*OvEffectsCreateFn)();
typedef void (*OvEffectsDestroyFn)(IOvFrameEffectsWorker *);
}
#define OV_EFFECTS_INTERFACE_VERSION_SYMBOL "vostraEffectsInterfaceVersion"
#define OV_EFFECTS_CREATE_SYMBOL "vostraCreateEffectsWorker"
#define OV_EFFECTS_DESTROY_SYMBOL "vostraDestroyEffectsWorker"
