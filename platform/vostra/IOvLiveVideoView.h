#pragma once

#include <QMetaType>

class QImage;
class QWidget;

// Where the engine draws one video: a camera or a member's picture.
class IOvLiveVideoView
{
public:
    virtual ~IOvLiveVideoView() = default;

    // Shows one frame; may be called from any thread.
    virtual void renderFrame(const QImage &frame) = 0;
    // Drops the last frame (the video stopped).
    virtual void clearFrame() = 0;
    // The widget behind the view, so the engine can tell when it is gone.
    virtual QWidget *videoWidget() = 0;
};

Q_DECLARE_METATYPE(IOvLiveVideoView *)
