/*
 * Builds the whole widget tree of the student schedule window in code, from the outer frame
 * inward: title bar, left user column, then the right side with banner, week strip and class area.
 * Two local helpers make the column's buttons so that each kind shares one look. Every widget gets
 * a parent inside the window, so Qt deletes them with it and the form frees nothing. setupUi must
 * run before retranslateUi, because the latter writes to the labels and buttons the former
 * creates. No signals are connected here; the window and the week strip do that through the form's
 * pointers.
 */
#include "view/schedule/student/OrvelStuScheduleForm.h"

#include "view/schedule/OrvelScheduleFormParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using OrvelScheduleFormParts::titleButton;

// Makes a large column button with its picture at the top and its text below. The name becomes the
// object name, and the image is a PNG base name that replaces %1, so "btn_class" loads
// :/image/schedule/btn_class.png. The text stays empty until retranslateUi sets it.
QPushButton *pageButton(QWidget *parent, const char *name, const char *image)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // The width equals the fixed width of the left column, so change both together.
    button->setFixedSize(120, 100);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // The picture is a background, not an icon, so the text is laid out independently of it. The
    // unequal paddings, 10 above and -25 below, move the centred text towards the lower edge.
    button->setStyleSheet(QStringLiteral("QPushButton{font: 14px \"Microsoft YaHei\"; color: #555555; border: none;"
                                         " background-image: url(:/image/schedule/%1.png);"
                                         " background-repeat: no-repeat; background-position: top center;"
                                         " padding-top: 10px; padding-bottom: -25px; margin-top: 12px;}"
                                         "QPushButton:pressed{color: rgb(234, 104, 142);}")
                              .arg(QLatin1String(image)));
    return button;
}

// Makes a low row button with a small icon before left-aligned text, for the group at the foot of
// the column. It takes the same kind of arguments as pageButton, but here the picture is a real
// icon, so the button itself places the text beside it.
QPushButton *sideButton(QWidget *parent, const char *name, const char *image)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setMinimumHeight(36);
    button->setFixedWidth(120); // as wide as the column
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QStringLiteral(":/image/schedule/%1.png").arg(QLatin1String(image))));
    button->setIconSize(QSize(16, 16));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton{font: 14px \"Microsoft YaHei\"; color: #555555; border: none;"
                                         " text-align: left; padding-left: 2px;}"
                                         "QPushButton:hover, QPushButton:pressed{background: #cccccc;}"));
    return button;
}
} // namespace

// Call it once for a window: a second call would overwrite the pointers, and Qt refuses a second
// top-level layout on the same widget.
void OrvelStuScheduleForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("OrvelStuScheduleWidget"));
    // This is only a starting size; OrvelStuScheduleWidget resizes itself to 1056 by 682 right
    // after this call.
    window->resize(1025, 683);
    auto *rootLayout = new QVBoxLayout(window);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    frmSchedule = new QFrame(window);
    frmSchedule->setObjectName(QStringLiteral("frmSchedule"));
    // The four numbers cut the picture at its top, right, bottom and left, so the corners keep
    // their shape while the sides and the middle stretch with the window. The object name in the
    // selector keeps the border off the frames inside, which include every QLabel.
    frmSchedule->setStyleSheet(QStringLiteral("QFrame#frmSchedule{border-image: url(:/image/schedule/background_mainframe.png)"
                                              " 17 20 16 19 stretch stretch; border-width: 16px;}"));
    rootLayout->addWidget(frmSchedule);
    auto *frameLayout = new QVBoxLayout(frmSchedule);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    widgetTitleBar = new QWidget(frmSchedule);
    widgetTitleBar->setObjectName(QStringLiteral("widgetTitleBar"));
    widgetTitleBar->setAttribute(Qt::WA_StyledBackground);
    // Equal minimum and maximum heights hold the bar at 40 pixels.
    // OrvelStuScheduleWidget::placeNotice reads the bar's height to put the popup just below it.
    widgetTitleBar->setStyleSheet(QStringLiteral("QWidget#widgetTitleBar{min-height: 40px; max-height: 40px;"
                                                 " border-image: url(:/image/schedule/head-line.png);"
                                                 " border-top-left-radius: 6px; border-top-right-radius: 6px;}"));
    auto *titleLayout = new QHBoxLayout(widgetTitleBar);
    titleLayout->setSpacing(8);
    titleLayout->setContentsMargins(80, 0, 8, 0);
    // This spacer and the one after the logo both expand and share the spare width, which keeps
    // the logo near the middle and the buttons at the right edge.
    titleLayout->addSpacerItem(new QSpacerItem(428, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelLogo = new QLabel(widgetTitleBar);
    labelLogo->setObjectName(QStringLiteral("labelLogo"));
    labelLogo->setFixedSize(90, 21);
    labelLogo->setStyleSheet(QStringLiteral("border-image: url(:/image/schedule/logo.png);"));
    titleLayout->addWidget(labelLogo);
    titleLayout->addSpacerItem(new QSpacerItem(390, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnRefresh = titleButton(widgetTitleBar, "btnRefresh", "btn_refresh");
    btnMsg = titleButton(widgetTitleBar, "btnMsg", "btn_msg");
    btnMinisize = titleButton(widgetTitleBar, "btnMinisize", "btn_min");
    btnClose = titleButton(widgetTitleBar, "btnClose", "btn_close");
    // The order in this list is the order on screen, from left to right.
    for (QPushButton *b : {btnRefresh, btnMsg, btnMinisize, btnClose})
        titleLayout->addWidget(b);
    frameLayout->addWidget(widgetTitleBar);

    widgetRoot = new QWidget(frmSchedule);
    widgetRoot->setObjectName(QStringLiteral("widgetRoot"));
    // The stretch factor gives the body all the height that the title bar leaves.
    frameLayout->addWidget(widgetRoot, 1);
    auto *rootRow = new QHBoxLayout(widgetRoot);
    rootRow->setContentsMargins(0, 0, 0, 0);
    rootRow->setSpacing(0);

    widgetLeftContainer = new QWidget(widgetRoot);
    widgetLeftContainer->setObjectName(QStringLiteral("widgetLeftContainer"));
    widgetLeftContainer->setAttribute(Qt::WA_StyledBackground);
    widgetLeftContainer->setFixedWidth(120);
    widgetLeftContainer->setMinimumHeight(370);
    widgetLeftContainer->setStyleSheet(QStringLiteral("QWidget#widgetLeftContainer{background: rgb(243, 248, 254);"
                                                      " border-bottom-left-radius: 6px;}"));
    auto *left = new QVBoxLayout(widgetLeftContainer);
    left->setContentsMargins(0, 20, 0, 12);
    left->setSpacing(0);
    auto *person = new QVBoxLayout();
    person->setObjectName(QStringLiteral("persoonInfoLayout"));
    person->setSpacing(10);
    // The side margins leave 120 - 20 - 20 = 80 pixels, exactly the width of the avatar and the
    // widest the name may get.
    person->setContentsMargins(20, 0, 20, 0);
    labelUserHead = new QLabel(widgetLeftContainer);
    labelUserHead->setObjectName(QStringLiteral("labelUserHead"));
    labelUserHead->setFixedSize(80, 80);
    // The default avatar is a border image, separate from the label's pixmap. It stays visible
    // wherever the pixmap that setUserAvatar sets later is transparent.
    labelUserHead->setStyleSheet(QStringLiteral("QLabel#labelUserHead{border-image: url(:/image/schedule/defaultAvatar.png);"
                                                " border-radius: 50px; border: 1px solid #c8c8c8;}"));
    labelUserName = new QLabel(widgetLeftContainer);
    labelUserName->setObjectName(QStringLiteral("labelUserName"));
    labelUserName->setMaximumWidth(80);
    labelUserName->setAlignment(Qt::AlignCenter);
    // A user name is free text; plain format shows any markup in it literally instead of rendering
    // it.
    labelUserName->setTextFormat(Qt::PlainText);
    labelUserName->setStyleSheet(QStringLiteral("font: 14px \"Microsoft YaHei\"; font-weight: normal; color: #333333;"));
    person->addWidget(labelUserHead);
    person->addWidget(labelUserName);
    left->addLayout(person);
    left->addSpacerItem(new QSpacerItem(20, 55, QSizePolicy::Minimum, QSizePolicy::Fixed));
    btnClass = pageButton(widgetLeftContainer, "btnClass", "btn_class");
    btnOrder = pageButton(widgetLeftContainer, "btnOrder", "btn_order");
    left->addWidget(btnClass);
    left->addWidget(btnOrder);
    // The expanding spacer takes the spare height, so the page buttons stay under the user and the
    // side buttons stay at the bottom.
    left->addSpacerItem(new QSpacerItem(20, 200, QSizePolicy::Minimum, QSizePolicy::Expanding));
    btnOnlineService = sideButton(widgetLeftContainer, "btnOnlineService", "btn_assist");
    btnHelpCenter = sideButton(widgetLeftContainer, "btnHelpCenter", "btn_help");
    btnPersonCenter = sideButton(widgetLeftContainer, "btnPersonCenter", "btn_person_center");
    btnSetting = sideButton(widgetLeftContainer, "btnSetting", "icon_setting");
    for (QPushButton *b : {btnOnlineService, btnHelpCenter, btnPersonCenter, btnSetting})
        left->addWidget(b);
    rootRow->addWidget(widgetLeftContainer);

    wdigetCourseDetails = new QWidget(widgetRoot);
    wdigetCourseDetails->setObjectName(QStringLiteral("wdigetCourseDetails"));
    wdigetCourseDetails->setAttribute(Qt::WA_StyledBackground);
    wdigetCourseDetails->setStyleSheet(QStringLiteral("QWidget#wdigetCourseDetails{background: #ffffff;"
                                                      " border-bottom-right-radius: 6px;}"));
    auto *right = new QVBoxLayout(wdigetCourseDetails);
    right->setContentsMargins(30, 8, 30, 16);
    right->setSpacing(6);
    // The left column has a fixed width, so the course side takes all the extra width when the
    // window grows.
    rootRow->addWidget(wdigetCourseDetails, 1);

    bannerWidget = new QWidget(wdigetCourseDetails);
    bannerWidget->setObjectName(QStringLiteral("bannerWidget"));
    bannerWidget->setMinimumWidth(560);
    bannerWidget->setFixedHeight(105);
    // Left empty on purpose: OrvelStuScheduleWidget adds the banner label to this layout once the
    // form is built.
    bannerLayout = new QVBoxLayout(bannerWidget);
    bannerLayout->setObjectName(QStringLiteral("bannerLayout"));
    bannerLayout->setSpacing(0);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    right->addWidget(bannerWidget);

    auto *weekRow = new QHBoxLayout();
    weekRow->setSpacing(0);
    btnPreWeek = new QPushButton(wdigetCourseDetails);
    btnPreWeek->setObjectName(QStringLiteral("btnPreWeek"));
    btnNextWeek = new QPushButton(wdigetCourseDetails);
    btnNextWeek->setObjectName(QStringLiteral("btnNextWeek"));
    btnPreWeek->setIcon(QIcon(QStringLiteral(":/image/schedule/back.png")));
    btnPreWeek->setIconSize(QSize(32, 32));
    btnNextWeek->setIcon(QIcon(QStringLiteral(":/image/schedule/forward.png")));
    btnNextWeek->setIconSize(QSize(48, 48));
    // Both arrows share size and look. They are 50 wide, so the week row needs at least 50 + 691 +
    // 50 = 791 pixels, or 851 with the side margins of the right part.
    for (QPushButton *b : {btnPreWeek, btnNextWeek}) {
        b->setFixedSize(50, 70);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("QPushButton{border: none; background: transparent;}"));
    }
    widgetWeek = new QWidget(wdigetCourseDetails);
    widgetWeek->setObjectName(QStringLiteral("widgetWeek"));
    widgetWeek->setMinimumWidth(691);
    widgetWeek->setFixedHeight(70);
    auto *weekLayout = new QHBoxLayout(widgetWeek);
    // Without margins the list is as wide as widgetWeek. OrvelTimeLabelList measures widgetWeek to
    // size its seven cells, so a margin here would make them too wide for the list.
    weekLayout->setContentsMargins(0, 0, 0, 0);
    dateWidget = new QListWidget(widgetWeek);
    dateWidget->setObjectName(QStringLiteral("dateWidget"));
    dateWidget->setFixedHeight(70);
    // Lays the day items out in one row instead of the usual column.
    dateWidget->setFlow(QListView::LeftToRight);
    dateWidget->setFocusPolicy(Qt::NoFocus);
    dateWidget->setFrameShape(QFrame::NoFrame);
    // The day cells are widgets set on the items and have a transparent background, so the hover
    // and selection colours that the list paints for an item show behind them.
    dateWidget->setStyleSheet(QStringLiteral(
        "QListWidget{color: #2f3244; border-radius: 8px; background: transparent; outline: none;}"
        "QListWidget::item{height: 90px; border-radius: 8px;}"
        "QListWidget::item:hover{background: rgba(212, 212, 212, 0.96); color: red;}"
        "QListWidget::item:selected{background: #ffffff; border: 1px solid #f3c3d1;}"));
    weekLayout->addWidget(dateWidget);
    weekRow->addWidget(btnPreWeek);
    weekRow->addWidget(widgetWeek, 1);
    weekRow->addWidget(btnNextWeek);
    right->addLayout(weekRow);

    line = new QFrame(wdigetCourseDetails);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(241, 241, 241, 100); border: none;"));
    right->addWidget(line);

    listCourseDetails = new QWidget(wdigetCourseDetails);
    listCourseDetails->setObjectName(QStringLiteral("listCourseDetails"));
    auto *listLayout = new QVBoxLayout(listCourseDetails);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The area stays empty here; OrvelStuScheduleWidget sets the class cards as its widget.
    classDetailArea = new QScrollArea(listCourseDetails);
    classDetailArea->setObjectName(QStringLiteral("classDetailArea"));
    classDetailArea->setFrameShape(QFrame::NoFrame);
    classDetailArea->setStyleSheet(QStringLiteral("QScrollArea{background: transparent; border: none;}"));
    // An unfilled viewport lets the white background of the right part show through.
    classDetailArea->viewport()->setAutoFillBackground(false);
    classDetailArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop scrolling: the mouse wheel still moves the content.
    classDetailArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area resizes its content widget to fit the viewport, so the class cards follow the
    // window's width.
    classDetailArea->setWidgetResizable(true);
    classDetailArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    listLayout->addWidget(classDetailArea);
    right->addWidget(listCourseDetails, 1);

    // Comes last because it needs every label and button to exist.
    retranslateUi(window);
}

// Sets all texts, at first from setupUi and again whenever the language changes. It also puts the
// placeholder back into the user name label, so a caller that shows a real name must set it again
// afterwards, as OrvelStuScheduleWidget::changeEvent does.
void OrvelStuScheduleForm::retranslateUi(QWidget *window)
{
    window->setWindowTitle(tr("Schedule"));
    labelUserName->setText(tr("UserName"));
    btnClass->setText(tr("My Schedule"));
    btnOrder->setText(tr("Book Classes"));
    btnOnlineService->setText(tr("Online Service"));
    btnHelpCenter->setText(tr("Help"));
    btnPersonCenter->setText(tr("Me"));
    btnSetting->setText(tr("Settings"));
    // The column is narrow for some translations: the whole text is always at hand.
    for (QPushButton *side : {btnOnlineService, btnHelpCenter, btnPersonCenter, btnSetting})
        side->setToolTip(side->text());
}
