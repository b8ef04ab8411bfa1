/*
 * Shows a grid of effect icons and reports the type number of the one clicked. loadEffects() fills
 * the list and stores each type in its item; offeredTypes() and onItemClicked() read it back from
 * there, so the list itself is the only record of what is offered. Neither a click nor the close
 * button destroys the widget, so it can be filled and shown again.
 */
#include "view/class/normal/bottom/OrvelLikeEffectWidget.h"

#include "utils/OrvelSessionData.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Picker icon by type; the trophy (1) is always offered, the others when the class enables them.
const char *const kIcons[] = {"trophy", "love", "fairy_stick", "car", "great", "thumbs"};
// The names the session uses, in the same order as the icons; both tables are read at type - 1.
// "fairyStick" is entry 2, so it gives type 3 and the icon "fairy_stick".
const char *const kNames[] = {"trophy", "love", "fairyStick", "car", "great", "thumbs"};
} // namespace

OrvelLikeEffectWidget::OrvelLikeEffectWidget(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    connect(m_lwtEffect, &QListWidget::itemClicked, this, &OrvelLikeEffectWidget::onItemClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::hide);
}

OrvelLikeEffectWidget::~OrvelLikeEffectWidget() = default;

void OrvelLikeEffectWidget::buildForm()
{
    setObjectName(QStringLiteral("OrvelLikeEffectWidget"));
    // Leaves the area outside the frame's rounded corners see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 300);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frmEffect"));
    frame->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(0, 0, 6, 0);
    titleRow->addStretch(1);
    m_btnClose = new QPushButton(frame);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(20, 20);
    m_btnClose->setCursor(Qt::PointingHandCursor);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(m_btnClose);
    layout->addLayout(titleRow);
    m_lwtEffect = new QListWidget(frame);
    m_lwtEffect->setObjectName(QStringLiteral("lwtEffect"));
    m_lwtEffect->setViewMode(QListView::IconMode);
    m_lwtEffect->setIconSize(QSize(71, 71));
    m_lwtEffect->setFlow(QListView::LeftToRight);
    m_lwtEffect->setWrapping(true);
    m_lwtEffect->setSpacing(6);
    // With the 20 pixel row of the close button above it, the list makes the content 285 by 222.
    m_lwtEffect->setFixedSize(285, 202);
    m_lwtEffect->setMovement(QListView::Static);
    m_lwtEffect->setDragEnabled(false);
    // Clicks are reported by itemClicked, which needs no selection, so the same effect can be
    // clicked again and again.
    m_lwtEffect->setSelectionMode(QAbstractItemView::NoSelection);
    m_lwtEffect->setFocusPolicy(Qt::NoFocus);
    m_lwtEffect->setFrameShape(QFrame::NoFrame);
    m_lwtEffect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_lwtEffect, 0, Qt::AlignHCenter);
    setStyleSheet(QStringLiteral(
        "#frmEffect { background-color: rgb(240, 249, 253); border-radius: 6px;"
        " border-image: url(:/image/background/background_mainframe.png); }"
        "#btnClose { border: none; border-image: url(:/image/class/X_up.png); }"
        "#btnClose:hover, #btnClose:pressed { border-image: url(:/image/class/X_hover.png); }"
        "#lwtEffect, #lwtEffect::item { background: transparent; border: none; }"));
}

void OrvelLikeEffectWidget::loadEffects()
{
    ++m_loads;
    // Deletes the old items, or every opening would add the effects once more.
    m_lwtEffect->clear();
    auto add = [this](int type) {
        // Passing the list to the item appends it and makes the list its owner.
        auto *item = new QListWidgetItem(m_lwtEffect);
        item->setIcon(QIcon(QStringLiteral(":/image/class/%1.png").arg(QLatin1String(kIcons[type - 1]))));
        item->setData(kTypeRole, type);
    };
    add(1);
    for (const QString &name : OrvelSessionData::instance().getLikeEffectNames()) {
        // Starts at 2 because type 1 has been added already. The names ["car", "trophy"] therefore
        // give types 1 and 4, and a name that is not in the table adds nothing.
        for (int type = 2; type <= 6; ++type) {
            if (name == QLatin1String(kNames[type - 1]))
                add(type);
        }
    }
}

// Returns the types in the order shown: 1 first, then the others as the session lists them. It is
// empty before the first loadEffects().
QList<int> OrvelLikeEffectWidget::offeredTypes() const
{
    QList<int> types;
    for (int i = 0; i < m_lwtEffect->count(); ++i)
        types << m_lwtEffect->item(i)->data(kTypeRole).toInt();
    return types;
}

void OrvelLikeEffectWidget::onItemClicked(QListWidgetItem *item)
{
    if (item)
        emit sigEffectClicked(item->data(kTypeRole).toInt());
}
