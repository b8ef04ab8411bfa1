#include "view/component/MMessageToast.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
int g_fadeMs = MMessageToast::kFadeMs;
int g_visibleMs = MMessageToast::kVisibleMs;

MMessageToast::Clock &toastClock()
{
    static MMessageToast::Clock c;
    return c;
}

qint64 now()
{
    return toastClock() ? toastClock()() : QDateTime::currentMSecsSinceEpoch();
}
} // namespace

void MMessageToast::setTimingForTesting(int fadeMs, int visibleMs)
{
    g_fadeMs = qMax(1, fadeMs);
    g_visibleMs = qMax(0, visibleMs);
}

void MMessageToast::setClockForTesting(Clock c)
{
    toastClock() = std::move(c);
}

MMessageToast::MMessageToast(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MMessageToast"));
    resize(170, 52);
    setMinimumSize(0, 52);
    setMaximumSize(16777215, 52);
    setWindowTitle(QStringLiteral("Toast"));
    auto *layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(QStringLiteral("TextLabel"), this);
    m_label->setObjectName(QStringLiteral("lblText"));
    m_label->setStyleSheet(QStringLiteral("background-color : rgba(0,0,0,0.3);\nborder-radius: 6px;\ncolor: #FFFFFF;\n"
                                          "font-family: microsoft yahei;\nfont-size: 16px;\npadding-left:25px;\n"
                                          "padding-right:25px;"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setIndent(-1);
    // The text comes from service answers and other members' messages.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label, 0, 0);

    m_steps = new QTimer(this);
    m_steps->setInterval(kStepMs);
    connect(m_steps, &QTimer::timeout, this, &MMessageToast::advance);
}

MMessageToast *MMessageToast::showMessage(const QString &text, QWidget *parent)
{
    auto *toast = new MMessageToast(parent);
    toast->setWindowFlags(toast->windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    toast->setAttribute(Qt::WA_TranslucentBackground);
    toast->setWindowFlags(toast->windowFlags() | Qt::WindowStaysOnTopHint);
    toast->m_label->setText(text);
    // Style sheets change the size hint: polish first, so the toast is centred at its real size.
    toast->ensurePolished();
    toast->m_label->ensurePolished();
    toast->adjustSize();
    const auto centre = [toast, parent] {
        if (parent) {
            toast->move(parent->width() / 2 + parent->x() - toast->width() / 2,
                        parent->height() / 2 + parent->y() - toast->height() / 2);
        }
    };
    centre();
    toast->fadeIn(g_visibleMs);
    // The label's style (font size, padding) is final only once shown: centre at that size.
    toast->adjustSize();
    centre();
    return toast;
}

QString MMessageToast::text() const
{
    return m_label->text();
}

void MMessageToast::setOpacity(qreal value)
{
    m_opacity = qBound<qreal>(0.0, value, 1.0);
    setWindowOpacity(m_opacity);
}

void MMessageToast::fadeIn(int visibleMs)
{
    m_visibleMs = visibleMs;
    m_shownAt = now();
    m_phase = Phase::In;
    setOpacity(0.0);
    show();
    m_steps->start();
}

void MMessageToast::fadeOut()
{
    if (m_phase == Phase::Out || m_phase == Phase::Done)
        return;
    m_fadeOutAt = now();
    m_phase = Phase::Out;
    setOpacity(1.0);
    m_steps->start();
}

void MMessageToast::advance()
{
    const qint64 t = now();
    switch (m_phase) {
    case Phase::In:
    case Phase::Shown: {
        const qint64 elapsed = t - m_shownAt;
        if (elapsed >= m_visibleMs) {
            fadeOut();
            return;
        }
        setOpacity(qreal(elapsed) / g_fadeMs);
        if (elapsed >= g_fadeMs)
            m_phase = Phase::Shown;
        break;
    }
    case Phase::Out: {
        const qint64 elapsed = t - m_fadeOutAt;
        setOpacity(1.0 - qreal(elapsed) / g_fadeMs);
        if (elapsed >= g_fadeMs)
            onCloseAnimationFinished();
        break;
    }
    case Phase::Idle:
    case Phase::Done:
        break;
    }
}

void MMessageToast::onCloseAnimationFinished()
{
    if (m_phase == Phase::Done)
        return;
    m_phase = Phase::Done;
    m_steps->stop();
    close();
    deleteLater();
}

void MMessageToast::paintEvent(QPaintEvent *)
{
    // Only the label's rounded box shows; the window itself stays fully transparent.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0));
    painter.drawRect(rect());
}
