/*
 * Builds the class id window in code and turns what the user does into application events. Each
 * edit runs onClassIdChanged, which colours the frame and the text and switches the enter button.
 * That button and the Return key both end in onJoinClass, which dispatches JOIN_CLASS with the
 * typed id. The close button and the window system's close request meet in onClose, which
 * dispatches APP_QUIT_EVENT unless a class is running. Joining and quitting themselves are left to
 * whoever handles these events.
 */
#include "view/schedule/OrvelAdminScheduleWdiget.h"

#include "app/OrvelEvents.h"
#include "utils/OrvelSessionData.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>
#include <QtDebug>

OrvelAdminScheduleWdiget::OrvelAdminScheduleWdiget(QWidget *parent)
    : MFramelessWindow(parent)
{
    setObjectName(QStringLiteral("OrvelAdminScheduleWdiget"));
    resize(700, 480);
    setWindowTitle(QStringLiteral("课表"));
    // The window's own background is see-through so that the corners outside the panel's 12 px
    // rounding do not show as filled squares.
    setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("idLoginRootView"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral(
        "QWidget#idLoginRootView{background: #ffffff; border: 1px solid #cccccc; border-radius: 12px;}"));
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 10, 0, 0);

    auto *topRow = new QWidget(panel);
    topRow->setObjectName(QStringLiteral("horizontalWidget"));
    topRow->setFixedHeight(30);
    auto *topLayout = new QHBoxLayout(topRow);
    topLayout->setContentsMargins(0, 0, 10, 0);
    topLayout->addStretch(1);
    btnClose = new QPushButton(topRow);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(25, 25);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/schedule/admin_close.png);}"));
    topLayout->addWidget(btnClose);
    column->addWidget(topRow);

    auto *middle = new QWidget(panel);
    middle->setObjectName(QStringLiteral("verticalWidget"));
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(100, 0, 100, 0);
    auto *inner = new QWidget(middle);
    inner->setObjectName(QStringLiteral("verticalWidget1"));
    inner->setMaximumHeight(140);
    auto *innerLayout = new QVBoxLayout(inner);
    auto *logo = new QLabel(inner);
    logo->setObjectName(QStringLiteral("label"));
    logo->setFixedSize(180, 40);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/image/schedule/admin_logo.png);"));
    innerLayout->addWidget(logo, 0, Qt::AlignHCenter);

    toolWidget = new QWidget(inner);
    toolWidget->setObjectName(QStringLiteral("toolWidget"));
    toolWidget->setAttribute(Qt::WA_StyledBackground);
    toolWidget->setMaximumHeight(45);
    // Without a selector this rule also reaches the child widgets, which is why the edit and the
    // button each set their own border to none.
    toolWidget->setStyleSheet(QStringLiteral("border : 1px dotted #999999;"));
    auto *toolRow = new QHBoxLayout(toolWidget);
    toolRow->setContentsMargins(70, 0, 0, 0);
    toolRow->setSpacing(0);
    lineEdit = new QLineEdit(toolWidget);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setStyleSheet(QStringLiteral("color : #999999;border :none;font-size : 16px;"));
    // The id stays text all the way into the event, so twenty digits cannot overflow a number
    // here.
    lineEdit->setMaxLength(20);
    lineEdit->setPlaceholderText(tr("请输入学员Class ID（课程ID）"));
    toolRow->addWidget(lineEdit, 1);
    btnEnterClass = new QPushButton(toolWidget);
    btnEnterClass->setObjectName(QStringLiteral("btnEnterClass"));
    btnEnterClass->setMinimumWidth(165);
    btnEnterClass->setMinimumHeight(43);
    btnEnterClass->setCursor(Qt::PointingHandCursor);
    // The edit starts empty and textChanged comes only with a change, so the first disabled state
    // has to be set by hand.
    btnEnterClass->setEnabled(false);
    btnEnterClass->setText(tr("进入课堂"));
    btnEnterClass->setStyleSheet(QStringLiteral(
        "QPushButton{color: #ffffff; font-size: 16px; border: none; background: #F8487F;}"
        "QPushButton:disabled{background: #999999;}"));
    toolRow->addWidget(btnEnterClass);
    innerLayout->addWidget(toolWidget);
    middleLayout->addWidget(inner);
    column->addStretch(1);
    column->addWidget(middle);
    column->addStretch(2);

    // Digits only, never a leading 0.
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("[1-9][0-9]+$")), lineEdit);
    // QLineEdit emits returnPressed only while the validator finds the text acceptable, so Return
    // reaches onJoinClass from two digits on, as with 12.
    lineEdit->setValidator(validator);

    connect(lineEdit, &QLineEdit::textChanged, this, &OrvelAdminScheduleWdiget::onClassIdChanged);
    connect(btnEnterClass, &QPushButton::clicked, this, &OrvelAdminScheduleWdiget::onJoinClass);
    connect(btnClose, &QPushButton::clicked, this, &OrvelAdminScheduleWdiget::onClose);
    connect(lineEdit, &QLineEdit::returnPressed, this, &OrvelAdminScheduleWdiget::onJoinClass);
}

OrvelAdminScheduleWdiget::~OrvelAdminScheduleWdiget() = default;

// Reads the edit rather than the argument and drops spaces first, so blanks alone count as empty
// and leave the button disabled.
void OrvelAdminScheduleWdiget::onClassIdChanged(const QString &)
{
    QString text = lineEdit->text();
    text.remove(QLatin1Char(' '));
    const bool filled = !text.isEmpty();
    const QString colour = filled ? QStringLiteral("#F8487F") : QStringLiteral("#999999");
    // The name selector keeps this border on the frame alone, unlike the rule the constructor
    // starts with.
    toolWidget->setStyleSheet(QStringLiteral("QWidget#toolWidget{border : 1px dotted %1;}").arg(colour));
    lineEdit->setStyleSheet(QStringLiteral("color : %1;border :none;font-size : 16px;").arg(colour));
    btnEnterClass->setEnabled(filled);
}

// Serves the click and the Return key. The slot is public and can run without the button, so it
// checks for an empty id itself.
void OrvelAdminScheduleWdiget::onJoinClass()
{
    const QString classId = lineEdit->text();
    if (classId.isEmpty())
        return;
    qInfo() << "OrvelAdminScheduleWdiget::onJoinClass.";
    OrvelEvents::dispatch(OrvelEvents::JOIN_CLASS, classId);
}

// Ignoring the event keeps the window open and leaves the decision to onClose: the quit event
// follows, or nothing at all during a class.
void OrvelAdminScheduleWdiget::closeEvent(QCloseEvent *event)
{
    event->ignore();
    onClose();
}

void OrvelAdminScheduleWdiget::onClose()
{
    if (!OrvelSessionData::instance().isInClass())
        OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT);
}
