/*
 * Shows a small box in which the user types a text, and hands that text out by signal when the
 * link is clicked. It translates nothing and shows no result; closing is only a signal too, so the
 * box stays visible until its owner acts. Captions are set in one place, used both at construction
 * and after a language change.
 */
#include "view/class/normal/chat/OrvelTranslateWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>

OrvelTranslateWidget::OrvelTranslateWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelTranslateWidget"));
    resize(182, 177);
    setFixedSize(182, 177);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("verticalWidget"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#verticalWidget { border-image: url(:/image/class/bkwndTrans.png); }"));
    layout->addWidget(panel);

    // The children are placed by hand inside the panel, which works because the box has a fixed
    // size. The panel is 180 px wide inside the 1 px margins; a change to one size means redoing
    // these coordinates.
    btnClose = new QPushButton(panel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(155, 5, 20, 20);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("border-image: url(:/image/class/close.png);"));

    translateInput = new QTextEdit(panel);
    translateInput->setObjectName(QStringLiteral("translateInput"));
    translateInput->setGeometry(10, 25, 162, 116);
    // Pasted text loses its formatting.
    translateInput->setAcceptRichText(false);
    translateInput->setStyleSheet(QStringLiteral("font-size: 12px; font-family: \"微软雅黑\";"));

    btnTranslate = new QPushButton(panel);
    btnTranslate->setObjectName(QStringLiteral("btnTranslate"));
    btnTranslate->setGeometry(100, 140, 60, 15);
    btnTranslate->setFlat(true);
    btnTranslate->setCursor(Qt::PointingHandCursor);
    btnTranslate->setStyleSheet(QStringLiteral("color: rgb(0, 85, 255); background: transparent; border: none;"
                                               " font-weight: 75; font-size: 12px; font-family: \"Aharoni\";"));

    connect(btnClose, &QPushButton::clicked, this, &OrvelTranslateWidget::onCloseTranslate);
    connect(btnTranslate, &QPushButton::clicked, this, [this] {
        // An empty box emits nothing, while a text of spaces alone does go out. The input is left
        // as it was, so the same text can be sent again.
        const QString text = translateInput->toPlainText();
        if (!text.isEmpty())
            emit onTranslateText(text);
    });
    // Needs btnTranslate to exist, so it comes after the button is built.
    retranslate();
}

void OrvelTranslateWidget::changeEvent(QEvent *event)
{
    // Texts set from code do not follow a new translator by themselves.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OrvelTranslateWidget::retranslate()
{
    setWindowTitle(tr("Form"));
    btnTranslate->setText(tr("translate"));
}
