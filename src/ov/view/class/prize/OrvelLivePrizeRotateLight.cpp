/*
 * Turns a light picture over a background: each timer tick asks for a repaint, and each paint
 * moves the angle on by one degree before drawing.
 */
#include "view/class/prize/OrvelLivePrizeRotateLight.h"

#include <QPainter>
#include <QTimerEvent>

OrvelLivePrizeRotateLight::OrvelLivePrizeRotateLight(QWidget *parent)
    : QWidget(parent)
    , m_light(QStringLiteral(":/image/background/light.png"))
    , m_background(QStringLiteral(":/image/background/background.png"))
{
    setObjectName(QStringLiteral("OrvelLivePrizeRotateLight"));
    m_timer = startTimer(kTickMs, Qt::CoarseTimer);
}

OrvelLivePrizeRotateLight::~OrvelLivePrizeRotateLight() = default;

void OrvelLivePrizeRotateLight::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        update();
    else
        QWidget::timerEvent(event);
}

void OrvelLivePrizeRotateLight::paintEvent(QPaintEvent *)
{
    ++m_angle;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    // With the origin in the centre, rotate() turns the light about the widget's middle. A light
    // 400 pixels wide is then drawn at half size, from -100 to 100.
    painter.translate(width() / 2, height() / 2);
    painter.rotate(m_angle);
    const int pw = m_light.width();
    const int ph = m_light.height();
    painter.drawPixmap(-pw / 4, -ph / 4, pw / 2, ph / 2, m_light);
    if (m_angle >= 360)
        m_angle = 0;
}
