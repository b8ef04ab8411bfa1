/*
 * Keeps only the latest frame and paints it on request; calls from other threads are queued to the
 * widget's own thread, so a paint draws whichever frame is stored by then.
 */
#include "OvCpuVideoRender.h"

#include <QPainter>
#include <QThread>

OvCpuVideoRender::OvCpuVideoRender(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must fill the whole widget, even without a
    // frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OvCpuVideoRender::renderFrame(const QImage &frame)
{
    // Media threads deliver frames; the widget may only be touched on its own thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, frame]() { renderFrame(frame); }, Qt::QueuedConnection);
        return;
    }
    m_frame = frame;
    update();
}

void OvCpuVideoRender::clearFrame()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this]() { clearFrame(); }, Qt::QueuedConnection);
        return;
    }
    m_frame = QImage();
    update();
}

QWidget *OvCpuVideoRender::videoWidget()
{
    return this;
}

QImage OvCpuVideoRender::currentFrame() const
{
    return m_frame;
}

void OvCpuVideoRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull() || width() <= 0 || height() <= 0)
        return;
    // A 1280x720 frame in an 800x800 widget becomes 800x450, with 175 black rows above and below.
    const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
