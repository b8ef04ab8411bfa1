#include "view/class/normal/chat/OrvelLiveChatImageWidget.h"

OrvelLiveChatImageWidget::OrvelLiveChatImageWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveChatImageWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveChatImageWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(640, 480);
}
