/*
 * Builds a small fixed-size dialog with two radio buttons and turns the chosen one into a signal.
 * The constructor creates the widgets, has retranslateUi() fill in the texts and then connects the
 * buttons. Yes leads to onYes(), which reads the radio buttons, emits quitApp or logoutApp and
 * accepts; Cancel and the close button reject without a signal. The choice is stored nowhere but
 * in the radio buttons, and a language change at run time goes through retranslateUi() again.
 */
#include "view/common/OrvelQuitWidget.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

OrvelQuitWidget::OrvelQuitWidget(QWidget *parent)
    : MBaseDialog(parent)
{
    setObjectName(QStringLiteral("OrvelQuitWidget"));
    // The body's children are placed by absolute coordinates, so the size must not vary. Taking
    // off the 1 px margins and the 30 px title bar leaves a body of 356 x 169, and the buttons end
    // at y = 161.
    setFixedSize(358, 201);
    // Lets the corners outside the root's 10 px radius show what lies behind the dialog.
    setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(1, 1, 1, 1);
    auto *root = new QWidget(this);
    root->setObjectName(QStringLiteral("quitRootView"));
    // The later border shorthand overrides border-width, so the outline is 1 px wide.
    root->setStyleSheet(QStringLiteral("QWidget#quitRootView\n{\nborder-radius: 10px;\nbackground-color: rgb(241, 248, "
                                       "254);\nborder-width: 2px;\nborder : 1px solid #cccccc;\n}"));
    outer->addWidget(root);
    auto *column = new QVBoxLayout(root);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QWidget(root);
    titleBar->setObjectName(QStringLiteral("wdtTitlebar"));
    titleBar->setFixedHeight(30);
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setStyleSheet(QStringLiteral("QWidget#wdtTitlebar\n{\n\tborder-top-left-radius : 10px;\n\tborder-top-right-"
                                           "radius : 10px;\n\tborder-image: url(:/image/background/head-line.png);\n\t"
                                           "padding-left : 10px;\n}\n"));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(8, 0, 8, 0);
    label = new QLabel(titleBar);
    label->setObjectName(QStringLiteral("label"));
    QFont titleFont(QStringLiteral("微软雅黑"));
    titleFont.setBold(true);
    label->setFont(titleFont);
    // A style sheet font takes precedence over setFont(), so a change of font has to be made here
    // as well.
    label->setStyleSheet(QStringLiteral("font: 16px \"微软雅黑\";\nfont-weight:bold;"));
    titleRow->addWidget(label);
    // Takes up the spare width and so pushes the close button to the right edge.
    titleRow->addSpacerItem(new QSpacerItem(287, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnClose = new QPushButton(titleBar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(16, 16);
    btnClose->setCursor(Qt::PointingHandCursor);
    // One picture, three 20 px states: normal, hover, pressed.
    btnClose->setStyleSheet(QStringLiteral("QPushButton{\n\tborder-image: url(:/image/class/close.png) 0 0 0 0 repeat;\n"
                                           "\toutline: none;\n}\n\nQPushButton:hover{\n\tborder-image: "
                                           "url(:/image/class/close.png) 0 0 0 20 repeat;\n}\n\nQPushButton:pressed{\n\t"
                                           "border-image: url(:/image/class/close.png) 0 0 0 40 repeat;\n}"));
    titleRow->addWidget(btnClose);
    column->addWidget(titleBar);

    auto *body = new QWidget(root);
    body->setObjectName(QStringLiteral("widget"));
    column->addWidget(body, 1);
    groupBox = new QGroupBox(body);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(40, 20, 271, 101);
    groupBox->setStyleSheet(QStringLiteral("background : transparent;"));
    // Both radio buttons share the group box as parent, which makes them exclude each other.
    radioLogout = new QRadioButton(groupBox);
    radioLogout->setObjectName(QStringLiteral("radioLogout"));
    radioLogout->setGeometry(30, 20, 221, 31);
    radioQuit = new QRadioButton(groupBox);
    radioQuit->setObjectName(QStringLiteral("radioQuit"));
    radioQuit->setGeometry(30, 60, 211, 17);
    // With one button checked from the start and the pair exclusive, one is checked whenever
    // onYes() runs, so "not quit" can be read as logout.
    radioQuit->setChecked(true);
    btnYes = new QPushButton(body);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setGeometry(180, 130, 61, 31);
    btnCancel = new QPushButton(body);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The right edge, 250 + 61 = 311, lines up with that of the group box, 40 + 271.
    btnCancel->setGeometry(250, 130, 61, 31);
    // Both indicator states measure 14 px across, so checking one does not shift the text: 12 + 2
    // x 1 unchecked, 6 + 2 x 4 checked. The 7 px radius is half of that and makes a circle, and
    // the thick border leaves a white dot in the middle.
    const QString radioStyle = QStringLiteral(
        "QRadioButton{font-size: 12px; color: #333333;}"
        "QRadioButton::indicator{width: 12px; height: 12px; border-radius: 7px; border: 1px solid #8a8f99;"
        " background: #ffffff;}"
        "QRadioButton::indicator:checked{width: 6px; height: 6px; border: 4px solid #55aaf5;}");
    radioLogout->setStyleSheet(radioStyle);
    radioQuit->setStyleSheet(radioStyle);
    btnYes->setStyleSheet(QStringLiteral("QPushButton{font-size: 12px; color: #ffffff; background: #55aaf5;"
                                         " border: none; border-radius: 4px;}"
                                         "QPushButton:hover{background: #3ea2f1;}"));
    btnCancel->setStyleSheet(QStringLiteral("QPushButton{font-size: 12px; color: #555555; background: #ffffff;"
                                            " border: 1px solid #cccccc; border-radius: 4px;}"
                                            "QPushButton:hover{background: #f3f3f3;}"));
    btnYes->setCursor(Qt::PointingHandCursor);
    btnCancel->setCursor(Qt::PointingHandCursor);

    // Has to follow the creation of the label, radio buttons and push buttons, whose pointers it
    // uses unchecked.
    retranslateUi();
    setTitleBar(titleBar);

    connect(btnYes, &QPushButton::clicked, this, &OrvelQuitWidget::onYes);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

OrvelQuitWidget::~OrvelQuitWidget() = default;

// tr() looks the texts up at the time of the call, so calling this again after a translator change
// is enough to switch the language. The window title is a fixed string and stays the same.
void OrvelQuitWidget::retranslateUi()
{
    setWindowTitle(QStringLiteral("Form"));
    label->setText(tr("Tips"));
    radioLogout->setText(tr("Logout Orvel"));
    radioQuit->setText(tr("Exit Orvel"));
    btnYes->setText(tr("Yes"));
    btnCancel->setText(tr("Cancel"));
}

// The event goes on to the base class in every case, since the base may react to other changes
// such as the window state.
void OrvelQuitWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    MBaseDialog::changeEvent(event);
}

// A directly connected receiver must not delete this dialog, because accept() still runs on it
// after the signal returns.
void OrvelQuitWidget::onYes()
{
    // The receiver runs while the dialog is still open.
    if (radioQuit->isChecked())
        emit quitApp();
    else
        emit logoutApp();
    accept();
}
