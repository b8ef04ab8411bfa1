#include "view/class/normal/bottom/OrvelLikeEffectWidget.h"

OrvelLikeEffectWidget::OrvelLikeEffectWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLikeEffectWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLikeEffectWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(285, 222);
}
