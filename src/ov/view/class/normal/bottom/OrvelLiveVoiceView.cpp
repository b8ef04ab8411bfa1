#include "view/class/normal/bottom/OrvelLiveVoiceView.h"

OrvelLiveVoiceView::OrvelLiveVoiceView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveVoiceView"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveVoiceView { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(300, 320);
}
