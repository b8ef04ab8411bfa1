#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

class QPainter;
class QRectF;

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
    // Process-wide: whether the picture shows a drawn face (for the face stickers) instead of the bars.
    static void setFaceShown(bool shown);
    static bool isFaceShown();
    // Draws the test face into the rectangle of the face's skin (hair, brows and chin included).
    static void drawFace(QPainter &painter, const QRectF &face);
    // Where frame n puts the face: it sways slowly from side to side, so a sticker is seen to follow.
    static QRectF faceRectOf(quint64 n);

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
