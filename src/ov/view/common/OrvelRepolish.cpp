// OrvelHelper's one widget function, kept with the widgets so that the helper's own layer needs no
// Qt Widgets.
#include "utils/OrvelHelper.h"

#include <QStyle>
#include <QWidget>

void OrvelHelper::repolish(QWidget *widget)
{
    if (!widget)
        return;
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}
