#include "view/class/prize/OrvelLiveStuPrizeView.h"

OrvelLiveStuPrizeView::OrvelLiveStuPrizeView(QWidget *parent)
    : OrvelLivePrizeView(parent)
{
    setObjectName(QStringLiteral("OrvelLiveStuPrizeView"));
    setPlaceholderText(tr("Awards"));
    setStyleSheet(QStringLiteral("#OrvelLiveStuPrizeView { background-color: #fff6dc; }"));
}

OrvelLiveStuPrizeView::~OrvelLiveStuPrizeView() = default;
