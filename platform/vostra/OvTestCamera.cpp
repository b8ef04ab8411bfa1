#include "OvTestCamera.h"

#include <QFont>
#include <QPainter>

#include <atomic>

namespace {
std::atomic<bool> &plugged()
{
    static std::atomic<bool> value{false};
    return value;
}
} // namespace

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
    painter.fillRect(0, kHeight * 2 / 3, kWidth, kHeight / 3, QColor(20, 20, 40));
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, kHeight * 2 / 3, kWidth, kHeight / 3), Qt::AlignCenter, QString::number(n));
    return image;
}

void OvTestCamera::tick()
{
    emit frameReady(makeFrame(m_frame++));
}
