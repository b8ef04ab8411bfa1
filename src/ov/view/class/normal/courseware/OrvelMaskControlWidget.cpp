#include "view/class/normal/courseware/OrvelMaskControlWidget.h"

OrvelMaskControlWidget::OrvelMaskControlWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelMaskControlWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelMaskControlWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(300, 40);
}
