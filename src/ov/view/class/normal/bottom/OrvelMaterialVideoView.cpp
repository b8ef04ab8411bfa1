#include "view/class/normal/bottom/OrvelMaterialVideoView.h"

OrvelMaterialVideoView::OrvelMaterialVideoView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelMaterialVideoView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelMaterialVideoView { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(300, 320);
}
