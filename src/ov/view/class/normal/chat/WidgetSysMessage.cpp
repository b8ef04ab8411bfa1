/*
 * Shows one centred line of grey text; the label is built once in the constructor and setMessage
 * only swaps its text.
 */
#include "view/class/normal/chat/WidgetSysMessage.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetSysMessage::WidgetSysMessage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetSysMessage"));
    resize(930, 80);
    setMinimumWidth(270);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    labelSysMsg = new QLabel(this);
    labelSysMsg->setObjectName(QStringLiteral("labelSysMsg"));
    labelSysMsg->setStyleSheet(QStringLiteral("color: #cccccc; font-size: 16px;"));
    labelSysMsg->setAlignment(Qt::AlignCenter);
    // Plain text keeps markup characters, so a message containing "<b>" appears as typed.
    labelSysMsg->setTextFormat(Qt::PlainText);
    layout->addWidget(labelSysMsg);
}

void WidgetSysMessage::setMessage(const QString &text)
{
    labelSysMsg->setText(text);
}
