/*
 * Builds a small popup that offers the award ids from the seventh on as clickable icons and
 * reports the choice by signal. The constructor lays out the form and then fills the list once
 * from the session data, so ids that change later don't show up in an existing popup. Each list
 * item carries its id under kIdRole, and the click handler, offeredIds and logPlaces read it back
 * from there. The popup neither grants a prize nor closes itself: whoever connects to
 * sigPrizeClicked and sigClose does that.
 */
#include "view/class/prize/OrvelMorePrizeView.h"

#include "utils/OrvelSessionData.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

OrvelMorePrizeView::OrvelMorePrizeView(QWidget *parent)
    : QWidget(parent)
{
    // The form must come first, because fillList puts its items into the list widget created
    // there.
    buildForm();
    fillList();
}

OrvelMorePrizeView::~OrvelMorePrizeView() = default;

void OrvelMorePrizeView::buildForm()
{
    setObjectName(QStringLiteral("OrvelMorePrizeView"));
    setFixedSize(258, 305);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *root = new QWidget(this);
    root->setObjectName(QStringLiteral("morePrizeRootView"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(root);
    auto *rootLayout = new QVBoxLayout(root);
    // One pixel on each side keeps the children off the border drawn by the style sheet. With the
    // 40 pixel title, the content is left 256 by 263 of the 258 by 305 popup.
    rootLayout->setContentsMargins(1, 1, 1, 1);
    rootLayout->setSpacing(0);

    auto *title = new QWidget(root);
    title->setObjectName(QStringLiteral("morePrizeTitle"));
    title->setAttribute(Qt::WA_StyledBackground, true);
    title->setFixedHeight(40);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    m_lblTitle = new QLabel(tr("More gifts"), title);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    titleLayout->addWidget(m_lblTitle);
    titleLayout->addStretch(1);
    auto *btnClose = new QPushButton(title);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(20, 20);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(btnClose);
    rootLayout->addWidget(title);

    auto *content = new QWidget(root);
    content->setObjectName(QStringLiteral("morePrizeContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    auto *contentLayout = new QVBoxLayout(content);
    m_listWidget = new QListWidget(content);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setViewMode(QListView::IconMode);
    m_listWidget->setIconSize(QSize(60, 60));
    m_listWidget->setSpacing(10);
    m_listWidget->setResizeMode(QListView::Adjust);
    m_listWidget->setMovement(QListView::Static);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Zero width hides the bar but leaves the list scrollable, by wheel for instance.
    m_listWidget->verticalScrollBar()->setFixedWidth(0);
    contentLayout->addWidget(m_listWidget);
    rootLayout->addWidget(content, 1);

    // The selectors match the object names set above, so renaming a widget there silently loses
    // its styling here.
    setStyleSheet(QStringLiteral(
        "#morePrizeRootView { border: 1px solid #cccccc; border-radius: 8px; background-color: #ffffff; }"
        "#morePrizeTitle { border-image: url(:/image/background/head-line.png); border-top-left-radius: 8px;"
        " border-top-right-radius: 8px; }"
        "#lblTitle { color: #333333; font-size: 14px; font-weight: 500; }"
        "#btnClose { border: none; border-image: url(:/image/class/btn_close.png); }"
        "#morePrizeContent { background-color: rgb(241, 248, 254); border-bottom-left-radius: 8px;"
        " border-bottom-right-radius: 8px; }"
        "#listWidget { background: transparent; }"));

    // The id comes from the item and not from its row, since skipped ids make rows and award
    // positions differ.
    connect(m_listWidget, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit sigPrizeClicked(item->data(kIdRole).toString()); });
    connect(btnClose, &QPushButton::clicked, this, &OrvelMorePrizeView::sigClose);
}

void OrvelMorePrizeView::fillList()
{
    const QStringList ids = OrvelSessionData::instance().getAwardIds();
    // Seven to fourteen ids show the seventh to the tenth; a shorter list just what it holds.
    const int n = ids.size() >= 7 && ids.size() <= 14 ? 10 : ids.size();
    // i counts from one, hence the i - 1. With 12 ids n is 10 and ids 7 to 10 are taken; with 8
    // ids n is also 10, but the second condition stops after the eighth. With 6 or fewer the loop
    // never runs, and from 15 on n is the full size.
    for (int i = 7; i <= n && i <= ids.size(); ++i) {
        const QString id = ids.at(i - 1);
        const QString icon = QStringLiteral(":/image/class/award/%1.png").arg(id);
        // An id becomes part of a resource path, so only one to nine ASCII digits pass. An empty
        // id fails at once, and digits of other scripts fail the range check.
        bool decimal = !id.isEmpty() && id.size() <= 9;
        for (const QChar c : id)
            decimal = decimal && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!decimal || !QFile::exists(icon) || !QFile::exists(QStringLiteral(":/image/class/award/%1_big.png").arg(id))) {
            qWarning() << "more gift" << id.left(16) << "has no pictures, not offered";
            continue;
        }
        // Passing the list as parent appends the item and gives the list ownership, so an id must
        // pass the checks before this point.
        auto *item = new QListWidgetItem(m_listWidget);
        item->setIcon(QPixmap(icon).scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        item->setData(kIdRole, id);
    }
}

QStringList OrvelMorePrizeView::offeredIds() const
{
    QStringList ids;
    for (int i = 0; i < m_listWidget->count(); ++i)
        ids << m_listWidget->item(i)->data(kIdRole).toString();
    return ids;
}

void OrvelMorePrizeView::logPlaces()
{
    // Waits for the next turn of the event loop, so pending layout work can finish first. With
    // this as context, the call is dropped if the popup is destroyed before then.
    QTimer::singleShot(0, this, [this] {
        if (isHidden())
            return;
        m_listWidget->doItemsLayout();
        QStringList places;
        for (int i = 0; i < m_listWidget->count(); ++i) {
            QListWidgetItem *item = m_listWidget->item(i);
            const QRect r = m_listWidget->visualItemRect(item);
            // Item rectangles are relative to the viewport: an item at 10,10 in a viewport at
            // 400,300 on the screen is logged at 410,310.
            const QPoint at = m_listWidget->viewport()->mapToGlobal(r.topLeft());
            places << QStringLiteral("%1 %2,%3 %4x%5")
                          .arg(item->data(kIdRole).toString())
                          .arg(at.x())
                          .arg(at.y())
                          .arg(r.width())
                          .arg(r.height());
        }
        qInfo().noquote() << QStringLiteral("more gifts on screen:") << places.join(QStringLiteral("; "));
    });
}

void OrvelMorePrizeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_lblTitle->setText(tr("More gifts"));
}
