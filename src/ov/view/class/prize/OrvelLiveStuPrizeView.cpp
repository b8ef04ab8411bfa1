/*
 * Lays out the student's page: a stage with the light and the student's tile placed by hand, and a
 * column at the right with the teacher's tile. The hand-placed widgets overlap, so the constructor
 * also fixes their stacking, and each resize centres the light and the student's tile on the same
 * point again. User data is passed on to the tiles. Prize flights come from the base class, which
 * finds its target through studentTile().
 */
#include "view/class/prize/OrvelLiveStuPrizeView.h"

#include "view/class/prize/OrvelLivePrizeRotateLight.h"
#include "view/class/prize/OrvelLiveStuPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveTeaPrizeVideoItem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OrvelLiveStuPrizeView::OrvelLiveStuPrizeView(QWidget *parent)
    : OrvelLivePrizeView(parent)
{
    // Creates the parents of the widgets below and the two widgets they are stacked under.
    buildForm();
    m_light = new OrvelLivePrizeRotateLight(m_praiseBackground);
    // stackUnder() puts a widget directly beneath the column, so the order of the calls counts:
    // the light goes first, and the student's tile, inserted later, ends up above it. The other
    // way round the light would be drawn over the tile.
    m_light->stackUnder(m_verticalWidget);
    m_light->resize(size());
    m_teacherItem = new OrvelLiveTeaPrizeVideoItem(m_teacherWidget);
    m_teacherItem->setObjectName(QStringLiteral("teacherPrizeVideoItem"));
    // The tile is in no layout; this is the fixed size of m_teacherWidget, which it fills.
    m_teacherItem->resize(280, 180);
    m_teacherItem->stackUnder(m_nameWidget); // the name strip lies over the picture's top
    m_studentItem = new OrvelLiveStuPrizeVideoItem(m_praiseBackground);
    m_studentItem->setObjectName(QStringLiteral("studentPrizeVideoItem"));
    m_studentItem->stackUnder(m_verticalWidget);
    placeStudentTile();
}

OrvelLiveStuPrizeView::~OrvelLiveStuPrizeView() = default;

void OrvelLiveStuPrizeView::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveStuPrizeView"));
    resize(968, 633);
    auto *horizontalLayout_2 = new QHBoxLayout(this);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);

    m_praiseBackground = new QWidget(this);
    m_praiseBackground->setObjectName(QStringLiteral("praiseBackground"));
    m_praiseBackground->setAttribute(Qt::WA_StyledBackground, true);
    auto *horizontalLayout_3 = new QHBoxLayout(m_praiseBackground);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Pushes the column to the right edge. The light and the student's tile are not in this layout
    // and take no room in it.
    horizontalLayout_3->addStretch(1);

    m_verticalWidget = new QWidget(m_praiseBackground);
    m_verticalWidget->setObjectName(QStringLiteral("verticalWidget"));
    m_verticalWidget->setMaximumWidth(280);
    auto *verticalLayout_2 = new QVBoxLayout(m_verticalWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_teacherWidget = new QWidget(m_verticalWidget);
    m_teacherWidget->setObjectName(QStringLiteral("teacherWidget"));
    m_teacherWidget->setFixedSize(280, 180);
    auto *teacherWidgetLayout = new QVBoxLayout(m_teacherWidget);
    teacherWidgetLayout->setObjectName(QStringLiteral("teacherWidgetLayout"));
    teacherWidgetLayout->setSpacing(0);
    teacherWidgetLayout->setContentsMargins(0, 0, 0, 0);
    m_nameWidget = new QWidget(m_teacherWidget);
    m_nameWidget->setObjectName(QStringLiteral("nameWidget"));
    m_nameWidget->setFixedHeight(30);
    auto *horizontalLayout = new QHBoxLayout(m_nameWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout->setContentsMargins(0, 0, 10, 0);
    horizontalLayout->addStretch(1);
    m_labelName = new QLabel(tr("teacher name"), m_nameWidget);
    m_labelName->setObjectName(QStringLiteral("labelName"));
    // Plain text keeps markup in a nickname from being rendered.
    m_labelName->setTextFormat(Qt::PlainText);
    horizontalLayout->addWidget(m_labelName);
    teacherWidgetLayout->addWidget(m_nameWidget);
    teacherWidgetLayout->addStretch(1);
    verticalLayout_2->addWidget(m_teacherWidget);
    verticalLayout_2->addStretch(1);
    horizontalLayout_3->addWidget(m_verticalWidget);
    horizontalLayout_2->addWidget(m_praiseBackground);

    setStyleSheet(QStringLiteral(
        "#praiseBackground { border-image: url(:/image/background/background.png); }"
        "#labelName { color: red; font-weight: 75; font-size: 13px; font-family: \"微软雅黑\"; background: transparent; }"));
}

// In a view of 968x633 the 197x260 tile goes to 386,186, which puts its middle at 484,316.
void OrvelLiveStuPrizeView::placeStudentTile()
{
    // Centred by the view's own size, inside the stage widget.
    m_studentItem->move(width() / 2 - m_studentItem->width() / 2, height() / 2 - m_studentItem->height() / 2);
}

void OrvelLiveStuPrizeView::resizeEvent(QResizeEvent *event)
{
    OrvelLivePrizeView::resizeEvent(event);
    placeStudentTile();
    // The light turns about its own middle, so giving it the view's size keeps that point behind
    // the middle of the tile.
    m_light->resize(size());
}

void OrvelLiveStuPrizeView::changeEvent(QEvent *event)
{
    OrvelLivePrizeView::changeEvent(event);
    // The placeholder is translated only until a real name has replaced it.
    if (event->type() == QEvent::LanguageChange && !m_nameSet)
        m_labelName->setText(tr("teacher name"));
}

void OrvelLiveStuPrizeView::updateTeacherInfo(const OrvelUserInfo &user)
{
    m_nameSet = true;
    m_labelName->setText(user.nickname);
    m_teacherItem->updateUserInfo(user);
}

void OrvelLiveStuPrizeView::updateStudentInfo(const OrvelUserInfo &user)
{
    m_studentItem->updateUserInfo(user);
}

// This page offers no mode choice, so there is nothing to set.
void OrvelLiveStuPrizeView::setMode(int) {}

OrvelLiveVideoItem *OrvelLiveStuPrizeView::getVideoItem(bool second)
{
    // The two tiles are unrelated classes apart from their bases, so one side is cast to give the
    // conditional a common type.
    return second ? static_cast<OrvelLiveVideoItem *>(m_studentItem) : m_teacherItem;
}

QWidget *OrvelLiveStuPrizeView::studentTile() const
{
    // The tile is a child of m_praiseBackground and not of the view itself, which is why the base
    // class maps its position before using it.
    return m_studentItem;
}
