/*
 * Builds the widget tree of the teacher schedule window by hand: a title bar on top, a fixed left
 * column with the teacher, clock and class list, and a right side with the details of one class.
 * Small local helpers create the repeated kinds of button and label, and setupUi places them in
 * nested layouts and stores the ones needed later in the form's members. Fixed captions are set by
 * retranslateUi, which setupUi calls at the end. No signals are connected here; code that uses the
 * form does that through the members, so setupUi has to run first.
 */
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"

#include "view/schedule/OrvelScheduleFormParts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using OrvelScheduleFormParts::titleButton;

// The image is a bare file name without extension: "btn_tea_refresh" becomes
// url(:/image/class/btn_tea_refresh.png). The border-image is stretched over the fixed 25 by 25
// button, so the picture's own size does not affect the layout.
QPushButton *imageButton(QWidget *parent, const char *name, const char *image)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(25, 25);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/class/%1.png); outline: none;}")
                              .arg(QLatin1String(image)));
    return button;
}

// The label shows 00 until its text is set. Its fixed size keeps the clock from shifting sideways
// as digits of different widths come and go.
QLabel *clockDigits(QWidget *parent, const char *name)
{
    auto *label = new QLabel(QStringLiteral("00"), parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(65, 52);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/image/class/clock_pad.png); color: #ffffff;"
                                        " font-size: 28px; font-weight: bold;}"));
    return label;
}

// The separator has no object name and no member in the form, since its text never changes after
// creation; the parent widget owns and deletes it.
QLabel *colon(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral(":"), parent);
    label->setFixedWidth(10);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #2f3244; font-size: 24px; font-weight: bold;"));
    return label;
}

// Plain text format turns off Qt's automatic detection of markup, so a name such as <b>Ann</b> is
// shown with its tags instead of in bold. Use this helper for text that comes from data.
QLabel *plainLabel(QWidget *parent, const char *name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// The text is parsed as HTML, which allows a caption and its value to be styled differently within
// one label. A value inserted into that markup has to be escaped first, or a < in it is read as
// the start of a tag. The text can be selected with the mouse for copying.
QLabel *richLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("font-size: 14px;"));
    return label;
}
} // namespace

// Call it once per window: a widget accepts only one top-level layout, and a second call would
// also overwrite the member pointers. The widgets end up as descendants of the window, which
// deletes them, so the form's pointers dangle once the window is gone.
void OrvelTeaScheduleForm::setupUi(QWidget *window)
{
    window->setObjectName(QStringLiteral("OrvelTeaScheduleWidget"));
    window->resize(1024, 650);
    window->setMinimumSize(1024, 650);
    // Together with the minimum this leaves the user 3 pixels of play in width and 42 in height,
    // so the fixed sizes below can count on a nearly constant window.
    window->setMaximumSize(1027, 692);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so, whatever class the caller passes as the window.
    window->setAttribute(Qt::WA_StyledBackground);
    // The selector names the object, so the background stays on the window. A bare declaration
    // would be inherited by the child widgets as well. It stops matching if the object name above
    // changes.
    window->setStyleSheet(QStringLiteral("QWidget#OrvelTeaScheduleWidget{background: rgb(241, 248, 254);}"));
    auto *root = new QVBoxLayout(window);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    widgetTitleBar = new QWidget(window);
    widgetTitleBar->setObjectName(QStringLiteral("widgetTitleBar"));
    widgetTitleBar->setAttribute(Qt::WA_StyledBackground);
    widgetTitleBar->setFixedHeight(30);
    widgetTitleBar->setStyleSheet(QStringLiteral("QWidget#widgetTitleBar{background: rgb(48, 163, 255);}"));
    auto *title = new QHBoxLayout(widgetTitleBar);
    title->setContentsMargins(12, 0, 8, 0);
    title->setSpacing(8);
    wdtIcon = new QWidget(widgetTitleBar);
    wdtIcon->setObjectName(QStringLiteral("wdtIcon"));
    wdtIcon->setAttribute(Qt::WA_StyledBackground);
    wdtIcon->setFixedSize(90, 21);
    wdtIcon->setStyleSheet(QStringLiteral("QWidget#wdtIcon{border-image: url(:/image/schedule/logo.png);}"));
    title->addWidget(wdtIcon);
    // The stretch takes the spare width and pushes the two window buttons to the right edge.
    title->addStretch(1);
    btnMini = titleButton(widgetTitleBar, "btnMini", "btn_min");
    btnClose = titleButton(widgetTitleBar, "btnClose", "btn_close");
    title->addWidget(btnMini);
    title->addWidget(btnClose);
    root->addWidget(widgetTitleBar);

    auto *body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The title bar has a fixed height of 30, so the stretch hands the body the rest: 620 of 650
    // at the minimum height.
    root->addLayout(body, 1);

    // Left column: the teacher, the clock, clock-in and the class list.
    widgetLeft = new QWidget(window);
    widgetLeft->setObjectName(QStringLiteral("widgetLeft"));
    // The side margins of 20 leave 300 - 40 = 260 for the contents, which is the width fixed for
    // the class list below. Change these three numbers together.
    widgetLeft->setFixedWidth(300);
    auto *left = new QVBoxLayout(widgetLeft);
    left->setContentsMargins(20, 6, 20, 4);
    left->setSpacing(4);

    auto *person = new QHBoxLayout();
    person->setSpacing(12);
    labelAvatar = new QLabel(widgetLeft);
    labelAvatar->setObjectName(QStringLiteral("labelAvatar"));
    labelAvatar->setFixedSize(100, 100);
    // This label does not scale its contents, unlike the student avatar further down, so a pixmap
    // set here should already fit 100 by 100.
    labelAvatar->setPixmap(QPixmap(QStringLiteral(":/image/class/defaultAvatar.png")));
    person->addWidget(labelAvatar);
    auto *nameColumn = new QVBoxLayout();
    nameColumn->setSpacing(10);
    // This stretch and the one after the buttons centre the name and the buttons vertically beside
    // the avatar.
    nameColumn->addStretch(1);
    labelSelfName = plainLabel(widgetLeft, "labelSelfName", QStringLiteral("font-size: 18px; color: #2f3244;"));
    nameColumn->addWidget(labelSelfName);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    btnMemberCenter = imageButton(widgetLeft, "btnMemberCenter", "btn_member_center");
    btnRefresh = imageButton(widgetLeft, "btnRefresh", "btn_tea_refresh");
    btnSetting = imageButton(widgetLeft, "btnSetting", "btn_tea_setting");
    buttons->addWidget(btnMemberCenter);
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnSetting);
    buttons->addStretch(1);
    nameColumn->addLayout(buttons);
    nameColumn->addStretch(1);
    person->addLayout(nameColumn, 1);
    left->addLayout(person);

    auto *clock = new QHBoxLayout();
    clock->setSpacing(2);
    clock->addStretch(1);
    labelClockHour = clockDigits(widgetLeft, "labelClockHour");
    labelClockMin = clockDigits(widgetLeft, "labelClockMin");
    labelClockSecond = clockDigits(widgetLeft, "labelClockSecond");
    clock->addWidget(labelClockHour);
    clock->addWidget(colon(widgetLeft));
    clock->addWidget(labelClockMin);
    clock->addWidget(colon(widgetLeft));
    clock->addWidget(labelClockSecond);
    clock->addStretch(1);
    left->addLayout(clock);

    btnClock = new QPushButton(widgetLeft);
    btnClock->setObjectName(QStringLiteral("btnClock"));
    btnClock->setMinimumSize(200, 55);
    btnClock->setMaximumSize(200, 55);
    btnClock->setFocusPolicy(Qt::NoFocus);
    btnClock->setCursor(Qt::PointingHandCursor);
    // The picture is chosen by the dynamic property "status", and the three values must be matched
    // letter for letter, including the spelling "Attendence". With another value, or none, no
    // picture rule applies. Qt does not re-evaluate property selectors when the property changes,
    // so code that sets it must also unpolish and polish the button's style.
    btnClock->setStyleSheet(QStringLiteral(
        "QPushButton#btnClock{border: none; color: #ffffff; font-size: 16px; padding-left: 40px;}"
        "QPushButton#btnClock[status=\"Attendence\"]{border-image: url(:/image/class/icon_attendence.png);}"
        "QPushButton#btnClock[status=\"Clock\"]{border-image: url(:/image/class/icon_clock.png);}"
        "QPushButton#btnClock[status=\"Not_Available\"]{border-image: url(:/image/class/icon_not_available.png);}"));
    left->addWidget(btnClock, 0, Qt::AlignHCenter);

    classListWidget = new QListWidget(widgetLeft);
    classListWidget->setObjectName(QStringLiteral("classListWidget"));
    classListWidget->setFixedWidth(260);
    classListWidget->setMinimumHeight(390);
    // Without focus the list never makes its first row current on its own.
    classListWidget->setFocusPolicy(Qt::NoFocus);
    // Class rows are fixed at 266 wide, more than the 260 of this list, which could otherwise
    // bring up a horizontal scroll bar.
    classListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The item height of 50 agrees with the size hint that the list delegate gives each item; keep
    // the two equal.
    classListWidget->setStyleSheet(QStringLiteral(
        "QListWidget#classListWidget{background: #ffffff; border: none; border-radius: 6px; outline: none;}"
        "QListWidget#classListWidget::item{height: 50px;}"
        "QListWidget#classListWidget::item:selected{background: #f06450;}"));
    left->addWidget(classListWidget, 1, Qt::AlignHCenter);
    body->addWidget(widgetLeft);

    // Right side: the details of the selected class, or "No Class".
    widgetRight = new QWidget(window);
    widgetRight->setObjectName(QStringLiteral("widgetRight"));
    widgetRight->setAttribute(Qt::WA_StyledBackground);
    widgetRight->setStyleSheet(QStringLiteral("QWidget#widgetRight{background: #ffffff;}"));
    auto *right = new QVBoxLayout(widgetRight);
    right->setContentsMargins(30, 20, 30, 20);
    emptyLabel = new QLabel(widgetRight);
    emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setStyleSheet(QStringLiteral("font-size: 24px; color: #999999;"));
    // The empty label and the detail area have the same stretch in one layout. Whichever is
    // visible alone fills the side; if both are visible they share the height. Nothing is hidden
    // here, so the code using the form has to switch between them.
    right->addWidget(emptyLabel, 1);

    detailScrollerArea = new QScrollArea(widgetRight);
    detailScrollerArea->setObjectName(QStringLiteral("detailScrollerArea"));
    // The contents follow the width of the viewport, which lets the word-wrapped labels break
    // their lines there; the area scrolls when the contents need more height.
    detailScrollerArea->setWidgetResizable(true);
    detailScrollerArea->setFrameShape(QFrame::NoFrame);
    detailScrollerArea->setStyleSheet(QStringLiteral("QScrollArea{background: transparent;}"));
    // Created without a parent because setWidget below takes ownership and reparents it into the
    // scroll area.
    detailContents = new QWidget();
    detailContents->setObjectName(QStringLiteral("detailContents"));
    detailContents->setStyleSheet(QStringLiteral("QWidget#detailContents{background: #ffffff;}"));
    detailScrollerArea->setWidget(detailContents);
    right->addWidget(detailScrollerArea, 1);
    auto *detail = new QVBoxLayout(detailContents);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(12);

    auto *timeRow = new QHBoxLayout();
    timeRow->setSpacing(10);
    labelClassTime = plainLabel(detailContents, "labelClassTime",
                                QStringLiteral("font-size: 34px; color: #2f3244; font-weight: bold;"));
    labelDate = plainLabel(detailContents, "labelDate", QStringLiteral("font-size: 16px; color: #666666;"));
    timeRow->addWidget(labelClassTime);
    timeRow->addWidget(labelDate, 0, Qt::AlignBottom);
    timeRow->addStretch(1);
    detail->addLayout(timeRow);
    labelCST = plainLabel(detailContents, "labelCST", QStringLiteral("font-size: 14px; color: #999999;"));
    detail->addWidget(labelCST);

    auto *facts = new QGridLayout();
    facts->setHorizontalSpacing(16);
    facts->setVerticalSpacing(10);
    const QString caption = QStringLiteral("font-size: 14px; color: #999999;");
    const QString value = QStringLiteral("font-size: 16px; color: #2f3244;");
    labelClassIdTitle = plainLabel(detailContents, "labelClassIdTitle", caption);
    classId = plainLabel(detailContents, "classId", value);
    labelToolTitle = plainLabel(detailContents, "labelToolTitle", caption);
    toolName = plainLabel(detailContents, "toolName", value);
    labelMaterialTitle = plainLabel(detailContents, "labelMaterialTitle", caption);
    classMaterial = plainLabel(detailContents, "classMaterial", value);
    // A long material name wraps inside its grid column instead of widening the page.
    classMaterial->setWordWrap(true);
    btnDownLoad = new QPushButton(detailContents);
    btnDownLoad->setObjectName(QStringLiteral("btnDownLoad"));
    btnDownLoad->setFixedSize(120, 30);
    btnDownLoad->setCursor(Qt::PointingHandCursor);
    // Works like the clock button: "status" selects the background, and the style has to be
    // repolished after each change. Without one of the three values the white text has no
    // background colour from these rules.
    btnDownLoad->setStyleSheet(QStringLiteral(
        "QPushButton#btnDownLoad{color: white; font-size: 14px; border: none; border-radius: 6px;}"
        "QPushButton#btnDownLoad[status=\"noDownload\"]{background: rgb(48, 163, 255);}"
        "QPushButton#btnDownLoad[status=\"downloading\"]{background: #999999;}"
        "QPushButton#btnDownLoad[status=\"hasDownload\"]{background: #BBBBBB;}"));
    facts->addWidget(labelClassIdTitle, 0, 0);
    facts->addWidget(classId, 0, 1);
    facts->addWidget(labelToolTitle, 1, 0);
    facts->addWidget(toolName, 1, 1);
    facts->addWidget(labelMaterialTitle, 2, 0);
    facts->addWidget(classMaterial, 2, 1);
    facts->addWidget(btnDownLoad, 2, 2);
    // The value column takes the spare width, so captions stay narrow and the download button,
    // alone in column 2, sits at the right edge.
    facts->setColumnStretch(1, 1);
    detail->addLayout(facts);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(20);
    btnJoinClass = new QPushButton(detailContents);
    btnJoinClass->setObjectName(QStringLiteral("btnJoinClass"));
    btnJoinClass->setFixedSize(120, 40);
    btnJoinClass->setCursor(Qt::PointingHandCursor);
    // The :disabled state is tracked by Qt itself, so setEnabled is enough to change the colour
    // and no repolish is needed, in contrast to the "status" buttons.
    btnJoinClass->setStyleSheet(QStringLiteral(
        "QPushButton#btnJoinClass{color: white; font-size: 16px; border: none; border-radius: 6px;"
        " background: #f06450;}"
        "QPushButton#btnJoinClass:disabled{background: #dcd2d2;}"));
    btnMemo = new QPushButton(detailContents);
    btnMemo->setObjectName(QStringLiteral("btnMemo"));
    btnMemo->setFixedSize(100, 40);
    btnMemo->setCursor(Qt::PointingHandCursor);
    btnMemo->setStyleSheet(QStringLiteral("QPushButton#btnMemo{color: #f06450; font-size: 16px;"
                                          " border: 1px solid #f06450; border-radius: 6px; background: white;}"));
    actions->addWidget(btnJoinClass);
    actions->addWidget(btnMemo);
    actions->addStretch(1);
    detail->addLayout(actions);

    labelStudentsTitle = plainLabel(detailContents, "labelStudentsTitle",
                                    QStringLiteral("font-size: 18px; color: #2f3244; font-weight: bold;"));
    detail->addWidget(labelStudentsTitle);
    studentsWidget = new QWidget(detailContents);
    studentsWidget->setObjectName(QStringLiteral("studentsWidget"));
    studentsWidget->setAttribute(Qt::WA_StyledBackground);
    studentsWidget->setStyleSheet(QStringLiteral("QWidget#studentsWidget{background: rgb(241, 248, 254);"
                                                 " border-radius: 8px;}"));
    auto *card = new QHBoxLayout(studentsWidget);
    card->setContentsMargins(16, 12, 16, 12);
    card->setSpacing(16);
    labelStudentAvatar = new QLabel(studentsWidget);
    labelStudentAvatar->setObjectName(QStringLiteral("labelStudentAvatar"));
    labelStudentAvatar->setFixedSize(60, 60);
    // A picture of any size is scaled to the 60 by 60 label. The aspect ratio is not kept, so one
    // that is not square looks stretched.
    labelStudentAvatar->setScaledContents(true);
    labelStudentAvatar->setPixmap(QPixmap(QStringLiteral(":/image/login/default_avatar.png")));
    card->addWidget(labelStudentAvatar, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout();
    lines->setSpacing(6);
    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    labelStudentName = plainLabel(studentsWidget, "labelStudentName", QStringLiteral("font-size: 16px; color: black;"));
    // No pixmap is set here, so the label stays blank but still takes up its 20 by 20 space until
    // one is assigned.
    labelSex = new QLabel(studentsWidget);
    labelSex->setObjectName(QStringLiteral("labelSex"));
    labelSex->setFixedSize(20, 20);
    labelSex->setScaledContents(true);
    labelGrdLevel = plainLabel(studentsWidget, "labelGrdLevel", QStringLiteral("font-size: 14px; color: #666666;"));
    nameRow->addWidget(labelStudentName);
    nameRow->addWidget(labelSex);
    nameRow->addWidget(labelGrdLevel);
    nameRow->addStretch(1);
    lines->addLayout(nameRow);
    auto *idRow = new QHBoxLayout();
    idRow->setSpacing(24);
    labelUserId = richLabel(studentsWidget, "labelUserId");
    labelAge = richLabel(studentsWidget, "labelAge");
    idRow->addWidget(labelUserId);
    idRow->addWidget(labelAge);
    idRow->addStretch(1);
    lines->addLayout(idRow);
    labelImNum = richLabel(studentsWidget, "labelImNum");
    labelGoal = richLabel(studentsWidget, "labelGoal");
    labelGoal->setWordWrap(true);
    lines->addWidget(labelImNum);
    lines->addWidget(labelGoal);
    card->addLayout(lines, 1);
    detail->addWidget(studentsWidget);
    // Takes up the height left over, so the details stay together at the top of the page.
    detail->addStretch(1);

    body->addWidget(widgetRight, 1);
    // Replaced by the class tool once a class is shown.
    toolName->setText(tr("Merid Subject English"));
    // Has to come after the widgets are built, because it dereferences the members assigned above.
    retranslateUi(window);
}

// Sets only the texts that do not depend on a class or a teacher, so it can be called again after
// a language change without wiping shown data. toolName is left out for that reason; the clock and
// download buttons get no text here either, so their captions must come from elsewhere.
void OrvelTeaScheduleForm::retranslateUi(QWidget *window)
{
    window->setWindowTitle(tr("Schedule"));
    emptyLabel->setText(tr("No Class"));
    btnJoinClass->setText(tr("Start Class"));
    btnMemo->setText(tr("Memo"));
    labelClassIdTitle->setText(tr("Class ID"));
    labelToolTitle->setText(tr("Class tool"));
    labelMaterialTitle->setText(tr("Material"));
    labelStudentsTitle->setText(tr("Students"));
    btnMemberCenter->setToolTip(tr("Member centre"));
    btnRefresh->setToolTip(tr("Refresh"));
    btnSetting->setToolTip(tr("Settings"));
}
