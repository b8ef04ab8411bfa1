#include "OvTestCamera.h"

#include <QFont>
#include <QPainter>
#include <QtMath>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<bool> &plugged()
{
    static std::atomic<bool> value{false};
    return value;
}
std::atomic<bool> &faceShown()
{
    static std::atomic<bool> value{false};
    return value;
}
QMutex &labelMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &currentLabel()
{
    static QString value;
    return value;
}
} // namespace

void OvTestCamera::setLabel(const QString &label)
{
    QMutexLocker lock(&labelMutex());
    currentLabel() = label;
}

QString OvTestCamera::label()
{
    QMutexLocker lock(&labelMutex());
    return currentLabel();
}

QColor OvTestCamera::colourOf(const QString &label)
{
    // FNV-1a over the UTF-8 form: the same colour for the same id in every process.
    quint32 hash = 2166136261u;
    for (const char c : label.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return QColor::fromHsv(int(hash % 360), 200, 210);
}

const QString &OvTestCamera::deviceId()
{
    static const QString id = QStringLiteral("tarvo-test-camera");
    return id;
}

const QString &OvTestCamera::deviceName()
{
    static const QString name = QStringLiteral("Test camera");
    return name;
}

void OvTestCamera::setFaceShown(bool shown)
{
    faceShown() = shown;
}

bool OvTestCamera::isFaceShown()
{
    return faceShown();
}

QRectF OvTestCamera::faceRectOf(quint64 n)
{
    // One sway every 10 s at the camera's rate.
    const qreal phase = qreal(n % 150) / 150.0 * 2.0 * M_PI;
    const qreal width = 96.0;
    const qreal height = width * 1.25;
    const qreal cx = kWidth / 2.0 + 48.0 * qSin(phase);
    return QRectF(cx - width / 2.0, 72.0, width, height);
}

void OvTestCamera::drawFace(QPainter &painter, const QRectF &face)
{
    // Plain shapes in the proportions of a face, with the light and dark areas a face finder
    // looks for: hair above the forehead, brows and eyes darker than the cheeks, a lighter nose
    // bridge between the eyes, a shaded nose and a dark mouth.
    const qreal w = face.width();
    const qreal h = face.height();
    const auto at = [&](qreal fx, qreal fy) { return QPointF(face.left() + fx * w, face.top() + fy * h); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Hair cap, then the skin over all but its top.
    painter.setBrush(QColor(58, 38, 26));
    painter.drawEllipse(QRectF(face.left() - 0.06 * w, face.top() - 0.06 * h, 1.12 * w, 0.8 * h));
    painter.setBrush(QColor(232, 186, 150));
    painter.drawEllipse(QRectF(face.left(), face.top() + 0.14 * h, w, 0.86 * h));
    // Brows.
    painter.setPen(QPen(QColor(60, 40, 28), 0.05 * w, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(at(0.18, 0.37), at(0.42, 0.35));
    painter.drawLine(at(0.58, 0.35), at(0.82, 0.37));
    painter.setPen(Qt::NoPen);
    // Eyes: white, iris, pupil.
    for (const qreal fx : {0.30, 0.70}) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(at(fx, 0.45), 0.11 * w, 0.05 * h);
        painter.setBrush(QColor(70, 50, 30));
        painter.drawEllipse(at(fx, 0.45), 0.055 * w, 0.055 * w);
        painter.setBrush(Qt::black);
        painter.drawEllipse(at(fx, 0.45), 0.026 * w, 0.026 * w);
    }
    // Nose: a shade along its side and the nostrils.
    painter.setBrush(QColor(196, 148, 116));
    painter.drawEllipse(at(0.5, 0.62), 0.08 * w, 0.05 * h);
    painter.setBrush(QColor(150, 100, 80));
    painter.drawEllipse(at(0.45, 0.64), 0.022 * w, 0.015 * h);
    painter.drawEllipse(at(0.55, 0.64), 0.022 * w, 0.015 * h);
    // Mouth.
    painter.setBrush(QColor(150, 50, 50));
    painter.drawEllipse(at(0.5, 0.78), 0.16 * w, 0.035 * h);
    painter.restore();
}

void OvTestCamera::setPlugged(bool on)
{
    plugged() = on;
}

bool OvTestCamera::isPlugged()
{
    return plugged();
}

OvTestCamera::OvTestCamera(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &OvTestCamera::tick);
}

void OvTestCamera::start()
{
    if (m_timer.isActive())
        return;
    m_timer.start();
    tick(); // the first picture at once, so a view is not black for a frame interval
}

void OvTestCamera::stop()
{
    m_timer.stop();
}

bool OvTestCamera::isActive() const
{
    return m_timer.isActive();
}

QImage OvTestCamera::makeFrame(quint64 n)
{
    return makeFrame(n, label());
}

QImage OvTestCamera::makeFrame(quint64 n, const QString &label)
{
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    constexpr int barCount = int(sizeof(bars) / sizeof(bars[0]));
    constexpr int barWidth = kWidth / barCount + 1;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const bool face = isFaceShown();
    // With the face the label band is lower, so hats and ears above the head fit in the picture.
    const int bandTop = face ? kHeight * 5 / 6 : kHeight * 2 / 3;
    if (face) {
        // A plain wall with the face in front of it.
        painter.fillRect(image.rect(), QColor(176, 190, 200));
        drawFace(painter, faceRectOf(n));
    } else {
        // The bars move two pixels a frame, so a frozen picture is easy to tell from a live one.
        const int shift = int((n * 2) % (barWidth * barCount));
        for (int i = -1; i <= barCount; ++i) {
            const int x = i * barWidth + shift % barWidth;
            const int colour = ((i - shift / barWidth) % barCount + barCount) % barCount;
            painter.fillRect(x, 0, barWidth, bandTop, bars[colour]);
        }
    }
    painter.fillRect(0, bandTop, kWidth, kHeight - bandTop, label.isEmpty() ? QColor(20, 20, 40) : colourOf(label));
    QFont font;
    font.setPixelSize(face ? 22 : 28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, bandTop, kWidth, kHeight - bandTop), Qt::AlignCenter,
                     label.isEmpty() ? QString::number(n) : QStringLiteral("%1  %2").arg(label.left(16)).arg(n));
    return image;
}

void OvTestCamera::tick()
{
    emit frameReady(makeFrame(m_frame++));
}
