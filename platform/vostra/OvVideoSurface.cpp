/*
 * Passes camera frames on as QImages: the producer picks a format from the list offered here, then
 * each present() converts one frame and emits it through frameReady.
 */
#include "OvVideoSurface.h"

OvVideoSurface::OvVideoSurface(QObject *parent)
    : QAbstractVideoSurface(parent)
{
}

QList<QVideoFrame::PixelFormat> OvVideoSurface::supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const
{
    // Only frames in plain memory are offered a format; other handle types get an empty list.
    if (type != QAbstractVideoBuffer::NoHandle)
        return {};
    // Formats QVideoFrame::image() converts; RGB first, as they cost nothing to convert.
    return {QVideoFrame::Format_RGB32, QVideoFrame::Format_ARGB32, QVideoFrame::Format_RGB24,
            QVideoFrame::Format_BGR32,  QVideoFrame::Format_RGB565, QVideoFrame::Format_YUV420P,
            QVideoFrame::Format_YV12,   QVideoFrame::Format_NV12,   QVideoFrame::Format_NV21,
            QVideoFrame::Format_UYVY,   QVideoFrame::Format_YUYV,   QVideoFrame::Format_Jpeg};
}

bool OvVideoSurface::present(const QVideoFrame &frame)
{
    const QImage image = frame.image();
    // A frame that cannot be converted gives a null image; false tells the producer, and nothing
    // is emitted.
    if (image.isNull())
        return false;
    emit frameReady(image);
    return true;
}
