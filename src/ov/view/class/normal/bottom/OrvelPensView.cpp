#include "view/class/normal/bottom/OrvelPensView.h"

OrvelPensView::OrvelPensView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelPensView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelPensView { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(300, 50);
}
