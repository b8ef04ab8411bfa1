/*
 * Shows one tile over the whole page, with an overlay above it that holds the return button on the
 * left and the small tile, like count and name on the right. The page is tied to its video
 * controller only between enterMode and leaveMode, which go through attach and detach. The
 * controller is looked up again at each use and may be absent; the page then still shows its
 * widgets. getVideoItem gives access to the two tiles.
 */
#include "view/class/full/OrvelLiveFullView.h"

#include "controller/OrvelLiveVideoController.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/full/OrvelLiveFullVideoItem.h"
#include "view/component/OrvelElidedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

OrvelLiveFullView::OrvelLiveFullView(QWidget *parent)
    : QWidget(parent)
    , OrvelLiveVideoView(OrvelViewIds::LIVE_VIDEO)
{
    // Has to come first: the tiles and the button connection below use widgets that it creates.
    buildForm();
    m_bigItem = new OrvelLiveFullVideoItem(this);
    m_bigItem->setObjectName(QStringLiteral("bigVideoItem"));
    m_bigItem->setGeometry(rect());
    // The big tile is created after the overlay and would cover the button and the small tile if
    // it were not moved below m_rootWidget.
    m_bigItem->stackUnder(m_rootWidget);
    m_smallItem = new OrvelLiveFullVideoItem(m_subVideoWidget);
    m_smallItem->setObjectName(QStringLiteral("smallVideoItem"));
    // No layout manages the small tile. Its size repeats the column width of 280 and the height of
    // 180 fixed in buildForm, so these numbers have to change together.
    m_smallItem->setGeometry(0, 0, 280, 180);
    connect(m_btnMinsize, &QPushButton::clicked, this, &OrvelLiveFullView::backToClassMode);
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // Without a self user in the session, the role comes from OrvelHelper instead.
    const int role = self ? self->role : OrvelHelper::getRoleType();
    m_btnMinsize->setVisible(role == OrvelRole::TEACHER);
}

OrvelLiveFullView::~OrvelLiveFullView() = default;

void OrvelLiveFullView::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelLiveFullView"));
    resize(946, 621);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rootWidget = new QWidget(this);
    m_rootWidget->setObjectName(QStringLiteral("rootWidget"));
    layout->addWidget(m_rootWidget);
    auto *rootLayout = new QHBoxLayout(m_rootWidget);
    rootLayout->setContentsMargins(10, 10, 10, 10);

    auto *left = new QWidget(m_rootWidget);
    left->setObjectName(QStringLiteral("verticalWidget_2"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_btnMinsize = new QPushButton(left);
    m_btnMinsize->setObjectName(QStringLiteral("btnMinsize"));
    m_btnMinsize->setFixedSize(44, 44);
    m_btnMinsize->setCursor(Qt::PointingHandCursor);
    m_btnMinsize->setFocusPolicy(Qt::NoFocus);
    leftLayout->addWidget(m_btnMinsize);
    leftLayout->addStretch(1);
    rootLayout->addWidget(left);
    rootLayout->addStretch(1);

    auto *right = new QWidget(m_rootWidget);
    right->setObjectName(QStringLiteral("verticalWidget"));
    right->setFixedWidth(280);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_subVideoWidget = new QWidget(right);
    m_subVideoWidget->setObjectName(QStringLiteral("subVideoWidget"));
    m_subVideoWidget->setAttribute(Qt::WA_StyledBackground, true);
    m_subVideoWidget->setFixedHeight(180);
    rightLayout->addWidget(m_subVideoWidget);
    auto *toolWidget = new QWidget(right);
    toolWidget->setObjectName(QStringLiteral("toolWidget"));
    toolWidget->setMinimumHeight(30);
    toolWidget->setMaximumHeight(35);
    auto *toolLayout = new QHBoxLayout(toolWidget);
    toolLayout->setContentsMargins(0, 2, 0, 2);
    auto *praiseWidget = new QWidget(toolWidget);
    praiseWidget->setObjectName(QStringLiteral("praiseWidget"));
    praiseWidget->setAttribute(Qt::WA_StyledBackground, true);
    praiseWidget->setMinimumWidth(48);
    auto *praiseLayout = new QHBoxLayout(praiseWidget);
    praiseLayout->setContentsMargins(6, 0, 8, 0);
    praiseLayout->setSpacing(2);
    auto *praiseIcon = new QLabel(praiseWidget);
    praiseIcon->setFixedSize(20, 20);
    praiseIcon->setScaledContents(true);
    praiseIcon->setPixmap(QPixmap(QStringLiteral(":/image/class/praise.png")));
    m_labelLike = new QLabel(QStringLiteral("x0"), praiseWidget);
    m_labelLike->setObjectName(QStringLiteral("labelLike"));
    praiseLayout->addWidget(praiseIcon);
    praiseLayout->addWidget(m_labelLike);
    toolLayout->addWidget(praiseWidget);
    m_labelName = new OrvelElidedLabel(toolWidget);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_labelName->setFullText(tr("Me"));
    toolLayout->addWidget(m_labelName, 1);
    rightLayout->addWidget(toolWidget);
    rightLayout->addStretch(1);
    rootLayout->addWidget(right);

    // The four numbers after a border-image url cut strips off the top, right, bottom and left. In
    // a picture 132 pixels high, the normal state (0 0 88 0) keeps the top 44 rows, hover (44 0 44
    // 0) the middle 44 and pressed (88 0 0 0) the last 44.
    setStyleSheet(QStringLiteral(
        "#OrvelLiveFullView { background-color: rgb(70, 68, 68); }"
        "#btnMinsize { border: none; border-image: url(:/image/class/icon_zoomOut_big.png) 0 0 88 0; }"
        "#btnMinsize:hover { border-image: url(:/image/class/icon_zoomOut_big.png) 44 0 44 0; }"
        "#btnMinsize:pressed { border-image: url(:/image/class/icon_zoomOut_big.png) 88 0 0 0; }"
        "#subVideoWidget { border: 1px solid #cccccc; }"
        "#praiseWidget { background-color: rgba(255, 255, 255, 0.96); border-radius: 15px; }"
        "#labelLike { color: rgba(240, 100, 80, 0.9); font-size: 14px; font-weight: 500; }"
        "#labelName { color: red; font: bold 13px \"微软雅黑\"; }"));
}

OrvelLiveVideoController *OrvelLiveFullView::controller() const
{
    return dynamic_cast<OrvelLiveVideoController *>(getController());
}

// False selects the big tile and true the small one. The page keeps ownership of both.
OrvelLiveVideoItem *OrvelLiveFullView::getVideoItem(bool second)
{
    return second ? m_smallItem : m_bigItem;
}

void OrvelLiveFullView::attach()
{
    // The view is handed over before onInvalidated() runs, so the controller already has it by
    // then. Without a controller nothing happens.
    if (OrvelLiveVideoController *c = controller()) {
        c->setupView(this);
        c->onInvalidated();
    }
}

void OrvelLiveFullView::detach()
{
    if (OrvelLiveVideoController *c = controller())
        c->releaseView();
}

void OrvelLiveFullView::enterMode()
{
    // Set before attach(), so isActive() is already true for code that the controller runs during
    // the call.
    m_active = true;
    attach();
}

// The class window also calls this once while it is being built, on a page that was never entered,
// so releaseView() can run without an earlier attach().
void OrvelLiveFullView::leaveMode()
{
    m_active = false;
    detach();
}

void OrvelLiveFullView::setPraiseCount(int count)
{
    m_labelLike->setText(QStringLiteral("x%1").arg(count));
}

void OrvelLiveFullView::setUserName(const QString &name)
{
    // Stays set from the first call on, even for an empty name, so that a language change does not
    // put the placeholder back over it.
    m_nameSet = true;
    m_labelName->setFullText(name); // a member's nickname: plain text, cut to the width
}

void OrvelLiveFullView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The big tile is outside the layout and has to follow the page by hand. buildForm calls
    // resize() before the tile exists, but Qt holds back a hidden widget's resize event until it
    // is shown, when the pointer is set.
    m_bigItem->setGeometry(rect());
}

void OrvelLiveFullView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && !m_nameSet)
        m_labelName->setFullText(tr("Me"));
}
