#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

// A camera that needs no hardware: moving colour bars with a frame counter, 320 x 240, about
// 15 frames a second. Listed among the cameras while plugged (deployment option for machines
// without a camera, and for tests, which also plug and unplug it).
class OvTestCamera : public QObject
{
    Q_OBJECT

public:
    static const QString &deviceId();
    static const QString &deviceName();
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr int kFrameIntervalMs = 66;

    // Process-wide: whether the device lists hold the test camera.
    static void setPlugged(bool plugged);
    static bool isPlugged();
    // Process-wide: a label (the user id, once a live channel is joined) shown on a background of
    // its own colour, so pictures of different members are told apart; empty: none.
    static void setLabel(const QString &label);
    static QString label();
    static QColor colourOf(const QString &label);

    explicit OvTestCamera(QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const;
    // The picture of frame number n (also what start() delivers, n counting from 0), with the label.
    static QImage makeFrame(quint64 n);
    static QImage makeFrame(quint64 n, const QString &label);

signals:
    void frameReady(const QImage &frame);

private:
    void tick();

    QTimer m_timer;
    quint64 m_frame = 0;
};
