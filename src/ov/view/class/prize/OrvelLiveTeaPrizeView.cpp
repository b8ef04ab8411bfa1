#include "view/class/prize/OrvelLiveTeaPrizeView.h"

OrvelLiveTeaPrizeView::OrvelLiveTeaPrizeView(QWidget *parent)
    : OrvelLivePrizeView(parent)
{
    setObjectName(QStringLiteral("OrvelLiveTeaPrizeView"));
    setPlaceholderText(tr("Awards"));
    setStyleSheet(QStringLiteral("#OrvelLiveTeaPrizeView { background-color: #fff6dc; }"));
}

OrvelLiveTeaPrizeView::~OrvelLiveTeaPrizeView() = default;

void OrvelLiveTeaPrizeView::setMode(int mode)
{
    if (mode == m_modeIndex)
        return;
    m_modeIndex = mode;
    emit onClassModeChange(mode);
}

void OrvelLiveTeaPrizeView::setMoreGiftsEnabled(bool enabled) { m_moreGifts = enabled; }
