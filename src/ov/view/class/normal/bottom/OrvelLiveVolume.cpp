#include "view/class/normal/bottom/OrvelLiveVolume.h"

OrvelLiveVolume::OrvelLiveVolume(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveVolume"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveVolume { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(40, 220);
}

void OrvelLiveVolume::setVolumeLevel(int level)
{
    if (level == m_level)
        return;
    m_level = level;
    emit onVolumeChange(level);
}
