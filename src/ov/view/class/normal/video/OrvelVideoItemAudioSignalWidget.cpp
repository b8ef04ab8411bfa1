/*
 * Draws a level as a vertical bar: setLevel() stores the value and asks for a repaint, and
 * paintEvent() works the bar out from it.
 */
#include "view/class/normal/video/OrvelVideoItemAudioSignalWidget.h"

#include <QPainter>

#include <algorithm>

OrvelVideoItemAudioSignalWidget::OrvelVideoItemAudioSignalWidget(QWidget *parent)
    : QWidget(parent)
{
}

void OrvelVideoItemAudioSignalWidget::setLevel(int level)
{
    // Levels come from the engine; keep the bar inside the widget whatever arrives.
    m_level = std::clamp(level, 0, 100);
    update();
}

void OrvelVideoItemAudioSignalWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int h = height();
    // With level 30 and height 50, top is 35 and filled is 15, so the bar ends exactly at the
    // bottom edge.
    const int top = h - m_level * h / 100;
    const int filled = static_cast<int>(m_level * h / 100.0);
    painter.fillRect(QRect(0, top, width(), filled), QColor(47, 50, 68));
}
