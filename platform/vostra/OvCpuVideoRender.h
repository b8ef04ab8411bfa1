#pragma once

#include "IOvLiveVideoView.h"

#include <QImage>
#include <QWidget>

// A plain widget the engine draws video frames into: the frame is scaled to fit, centred,
// on a black background.
class OvCpuVideoRender : public QWidget, public IOvLiveVideoView
{
    Q_OBJECT

public:
    explicit OvCpuVideoRender(QWidget *parent = nullptr);

    void renderFrame(const QImage &frame) override;
    void clearFrame() override;
    QWidget *videoWidget() override;

    QImage currentFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};
