#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

// "x,y wxh" of a widget on the screen, for the log lines that tell support (and tests that press
// controls from outside) where a control lies.
inline QString screenPlace(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}
