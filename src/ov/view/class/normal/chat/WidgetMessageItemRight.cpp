/*
 * Lays out a chat row with the avatar on the right and fills it from one chat record, mirroring
 * the row that has it on the left. Leading stretches push header and bubble to the right edge,
 * next to the avatar. bindData picks text or picture by type and lets the base class size the row.
 * The name is a translated word for the user, not the record's nickname, so it is set at
 * construction and again on a language change.
 */
#include "view/class/normal/chat/WidgetMessageItemRight.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtDebug>

WidgetMessageItemRight::WidgetMessageItemRight(QWidget *parent)
    : WidgetMessageItemBase(parent)
{
    setObjectName(QStringLiteral("WidgetMessageItemRight"));
    resize(600, 80);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumWidth(270);
    // The row may grow from 270 to 600 px with its container; the bubble's own limit of 184 stays
    // the same.
    setMaximumWidth(600);
    // Without this attribute a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#WidgetMessageItemRight { background-color: rgb(242, 245, 248); outline: none; }"));

    auto *row = new QHBoxLayout(this);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addStretch();
    const QString headerStyle = QStringLiteral("font-family: Helvetica; color: #ff8278; font-size: 12px;");
    labelTime = new QLabel(this);
    labelTime->setObjectName(QStringLiteral("labelTime"));
    labelTime->setStyleSheet(headerStyle);
    header->addWidget(labelTime);
    labelName = new QLabel(this);
    labelName->setObjectName(QStringLiteral("labelName"));
    labelName->setFixedHeight(15);
    labelName->setStyleSheet(headerStyle);
    labelName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelName->setWordWrap(false);
    header->addWidget(labelName);
    lines->addLayout(header);

    auto *bubble = new QHBoxLayout;
    bubble->setSpacing(2);
    bubble->addStretch();
    labelSendState = new QLabel(this);
    labelSendState->setObjectName(QStringLiteral("labelSendState"));
    // The fixed size holds the place left of the bubble even while the label is empty.
    labelSendState->setFixedSize(20, 20);
    bubble->addWidget(labelSendState);
    labelMessage = new QLabel(this);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    // The bounds within which setMessageText chooses the bubble's width.
    labelMessage->setMinimumWidth(30);
    labelMessage->setMaximumWidth(184);
    labelMessage->setStyleSheet(QStringLiteral(
        "QLabel#labelMessage { background-color: #ff8278; border: 1px solid #ff8278; border-radius: 8px; color: white;"
        " font-weight: 75; font-size: 14px; font-family: \"微软雅黑\"; padding: 2px; }"));
    labelMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelMessage->setWordWrap(true);
    labelMessage->setTextFormat(Qt::PlainText);
    labelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bubble->addWidget(labelMessage);
    lines->addLayout(bubble);
    // Takes up spare height, so header and bubble stay at the top of the row.
    lines->addStretch();
    row->addLayout(lines);

    auto *avatar = new QVBoxLayout;
    avatar->setSpacing(0);
    avatar->setContentsMargins(0, 4, 0, 0);
    labelHead = new QLabel(this);
    labelHead->setObjectName(QStringLiteral("labelHead"));
    // Comes before showDefaultAvatar, which draws the circle at the label's width.
    labelHead->setFixedSize(32, 32);
    showDefaultAvatar(labelHead);
    avatar->addWidget(labelHead);
    avatar->addStretch();
    row->addLayout(avatar);

    labelName->setText(tr("Me"));
}

void WidgetMessageItemRight::bindData(const OrvelChatInfo &info)
{
    // Fixed at 15 in the constructor, so it can be read before any layout pass.
    const int headerHeight = labelName->height();
    if (info.chatType == OrvelChatInfo::Text) {
        setMessageText(info.chatContent, labelMessage, this, headerHeight);
    } else if (info.chatType == OrvelChatInfo::Image) {
        // The picture comes from filePath, not chatContent, and is drawn from disk. The empty
        // cache path means that nothing is downloaded, even if filePath held a web address.
        setMessageImage(info.filePath, labelMessage, this, QString());
    } else {
        qDebug() << "bindData:not recognized message type";
        // Leaves avatar and time untouched for an unknown type; the name is already there from the
        // constructor.
        return;
    }
    if (!info.avatarLocalPath.isEmpty())
        showAvatar(labelHead, info.avatarLocalPath);
    labelTime->setText(info.time);
}

void WidgetMessageItemRight::changeEvent(QEvent *event)
{
    // The name is this row's only translated text; message and time come from the record and stay
    // as they are.
    if (event->type() == QEvent::LanguageChange)
        labelName->setText(tr("Me"));
    WidgetMessageItemBase::changeEvent(event);
}
