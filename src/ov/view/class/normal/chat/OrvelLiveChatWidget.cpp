#include "view/class/normal/chat/OrvelLiveChatWidget.h"

OrvelLiveChatWidget::OrvelLiveChatWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveChatWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveChatWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(280, 300);
}
