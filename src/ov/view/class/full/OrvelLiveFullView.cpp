#include "view/class/full/OrvelLiveFullView.h"

#include <QLabel>
#include <QVBoxLayout>

OrvelLiveFullView::OrvelLiveFullView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveFullView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Full video"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #cfd3dc; font-size: 18px;"));
    layout->addWidget(label);
    setStyleSheet(QStringLiteral("#OrvelLiveFullView { background-color: #2e3144; }"));
    setAttribute(Qt::WA_StyledBackground, true);
}

OrvelLiveFullView::~OrvelLiveFullView() = default;

void OrvelLiveFullView::enterMode() { m_active = true; }
void OrvelLiveFullView::leaveMode() { m_active = false; }
