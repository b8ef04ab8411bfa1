#include "OvTestCamera.h"

#include <QFont>
#include <QPainter>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<bool> &plugged()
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
    // The bars move two pixels a frame, so a frozen picture is easy to tell from a live one.
    const int shift = int((n * 2) % (barWidth * barCount));
    for (int i = -1; i <= barCount; ++i) {
        const int x = i * barWidth + shift % barWidth;
        const int colour = ((i - shift / barWidth) % barCount + barCount) % barCount;
        painter.fillRect(x, 0, barWidth, kHeight * 2 / 3, bars[colour]);
    }
    painter.fillRect(0, kHeight * 2 / 3, kWidth, kHeight / 3, label.isEmpty() ? QColor(20, 20, 40) : colourOf(label));
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, kHeight * 2 / 3, kWidth, kHeight / 3), Qt::AlignCenter,
                     label.isEmpty() ? QString::number(n) : QStringLiteral("%1  %2").arg(label.left(16)).arg(n));
    return image;
}

void OvTestCamera::tick()
{
    emit frameReady(makeFrame(m_frame++));
}
