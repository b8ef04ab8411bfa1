#pragma once

#include <QAbstractVideoSurface>
#include <QImage>

// Receives a camera's frames and hands each on as a QImage.
class OvVideoSurface : public QAbstractVideoSurface
{
    Q_OBJECT

public:
    explicit OvVideoSurface(QObject *parent = nullptr);

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType type = QAbstractVideoBuffer::NoHandle) const override;
    bool present(const QVideoFrame &frame) override;

signals:
    void frameReady(const QImage &frame);
};
