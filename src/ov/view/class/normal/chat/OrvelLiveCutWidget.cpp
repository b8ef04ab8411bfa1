/*
 * Builds a small fixed-size strip with three icon buttons and passes their clicks on. The widget
 * saves, closes and sends nothing itself: each click comes out as a signal of the strip, and
 * whoever connects to those signals does the work. All setup happens in the constructor, so the
 * strip holds no state apart from its buttons.
 */
#include "view/class/normal/chat/OrvelLiveCutWidget.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The button pictures are strips of normal, hover and pressed states, 25 px apart.
QString stripStyle(const QString &image)
{
    // The four numbers after the url cut pixels off the top, right, bottom and left. On a strip of
    // three 25 px states, "0 50 0 0" leaves the first, "0 25 0 25" the middle and "0 0 0 50" the
    // last.
    return QStringLiteral("QPushButton { border: none; border-image: url(%1) 0 50 0 0; }"
                          "QPushButton:hover { border-image: url(%1) 0 25 0 25; }"
                          "QPushButton:pressed { border-image: url(%1) 0 0 0 50; }")
        .arg(image);
}
} // namespace

OrvelLiveCutWidget::OrvelLiveCutWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveCutWidget"));
    setWindowTitle(tr("Form"));
    resize(105, 26);
    setFixedSize(105, 26);
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("cutBg"));
    bg->setAttribute(Qt::WA_StyledBackground, true);
    bg->setStyleSheet(QStringLiteral("#cutBg { border-radius: 4px; background-color: rgba(240, 240, 240, 255); }"));
    outer->addWidget(bg);
    auto *layout = new QHBoxLayout(bg);
    layout->setSpacing(5);
    // These margins and the spacing of 5 use 10 + 10 + 5 + 5 of the 105 px width and 3 + 3 of the
    // 26 px height, which leaves 75 x 20 px: three icons of 25 px side by side.
    layout->setContentsMargins(10, 3, 10, 3);

    btnSave = new QPushButton(bg);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setMaximumHeight(20);
    btnSave->setStyleSheet(stripStyle(QStringLiteral(":/image/class/icon_save.png")));
    btnClose = new QPushButton(bg);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setMinimumWidth(25);
    btnClose->setMaximumHeight(20);
    btnClose->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    btnClose->setStyleSheet(stripStyle(QStringLiteral(":/image/class/icon_close.png")));
    btnScreenOk = new QPushButton(bg);
    btnScreenOk->setObjectName(QStringLiteral("btnScreenOk"));
    btnScreenOk->setMaximumHeight(20);
    btnScreenOk->setStyleSheet(stripStyle(QStringLiteral(":/image/class/icon_send.png")));
    for (QPushButton *button : {btnSave, btnClose, btnScreenOk}) {
        button->setCursor(Qt::PointingHandCursor);
        // A click must not take the keyboard focus from the widget that has it.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    // Signal to signal: despite their names, the three targets are signals of this class, not
    // slots.
    connect(btnSave, &QPushButton::clicked, this, &OrvelLiveCutWidget::onSaveImage);
    connect(btnClose, &QPushButton::clicked, this, &OrvelLiveCutWidget::onCancelShot);
    connect(btnScreenOk, &QPushButton::clicked, this, &OrvelLiveCutWidget::onSendImage);
}
