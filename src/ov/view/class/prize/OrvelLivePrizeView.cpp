#include "view/class/prize/OrvelLivePrizeView.h"

#include <QLabel>
#include <QVBoxLayout>

OrvelLivePrizeView::OrvelLivePrizeView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("lblPrizePlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #8a6d1f; font-size: 18px;"));
    layout->addWidget(label);
    setAttribute(Qt::WA_StyledBackground, true);
}

OrvelLivePrizeView::~OrvelLivePrizeView() = default;

void OrvelLivePrizeView::enterMode() { m_active = true; }
void OrvelLivePrizeView::leaveMode() { m_active = false; }

void OrvelLivePrizeView::showPrize(const QString &prizeId) { m_lastPrize = prizeId; }
void OrvelLivePrizeView::setMode(int) {}

void OrvelLivePrizeView::setPlaceholderText(const QString &text)
{
    if (auto *label = findChild<QLabel *>(QStringLiteral("lblPrizePlaceholder")))
        label->setText(text);
}
