/*
 * Lays out a chat row with the avatar on the left and fills it from one chat record. The
 * constructor builds the labels with a default avatar and the bubble's width limits; bindData then
 * chooses text or picture by the record's type and leaves the sizing and any download to the base
 * class. Avatar, time and name are filled in last, and only for a known type.
 */
#include "view/class/normal/chat/WidgetMessageItemLeft.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtDebug>

WidgetMessageItemLeft::WidgetMessageItemLeft(QWidget *parent)
    : WidgetMessageItemBase(parent)
{
    setObjectName(QStringLiteral("WidgetMessageItemLeft"));
    resize(270, 74);
    setFixedWidth(270);
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#WidgetMessageItemLeft { background-color: rgb(242, 245, 248); }"));

    auto *row = new QHBoxLayout(this);
    auto *avatar = new QVBoxLayout;
    avatar->setSpacing(6);
    avatar->setContentsMargins(0, 4, 0, 0);
    labelHead = new QLabel(this);
    labelHead->setObjectName(QStringLiteral("labelHead"));
    labelHead->setFixedSize(32, 32);
    showDefaultAvatar(labelHead);
    avatar->addWidget(labelHead);
    avatar->addStretch();
    row->addLayout(avatar);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    const QString headerStyle
        = QStringLiteral("font-family: PingFangSC; line-height: 1.17; color: #484848; font-size: 12px;");
    labelName = new QLabel(this);
    labelName->setObjectName(QStringLiteral("labelName"));
    labelName->setMinimumWidth(30);
    labelName->setFixedHeight(15);
    labelName->setStyleSheet(headerStyle);
    // A nickname that looks like markup must appear as typed; a label's default format would
    // render it.
    labelName->setTextFormat(Qt::PlainText);
    labelName->setWordWrap(false);
    header->addWidget(labelName);
    labelTime = new QLabel(this);
    labelTime->setObjectName(QStringLiteral("labelTime"));
    labelTime->setStyleSheet(headerStyle);
    header->addWidget(labelTime);
    header->addStretch();
    lines->addLayout(header);

    auto *bubble = new QHBoxLayout;
    labelMessage = new QLabel(this);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    // setMessageText reads this minimum and maximum as the bounds of the bubble's width.
    labelMessage->setMinimumWidth(30);
    labelMessage->setMaximumWidth(184);
    labelMessage->setStyleSheet(QStringLiteral(
        "QLabel#labelMessage { background-color: #ffffff; border: 1px solid #eceff2; border-radius: 8px; color: black;"
        " font-weight: 75; font-size: 14px; font-family: \"微软雅黑\";"
        " padding-top: 3px; padding-right: 4px; padding-left: 2px; padding-bottom: 5px; }"));
    // Needed for the height calculation too: heightForWidth gives a usable height only for a
    // wrapping label.
    labelMessage->setWordWrap(true);
    labelMessage->setTextFormat(Qt::PlainText);
    labelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bubble->addWidget(labelMessage);
    // Takes the spare width on the right, so a short bubble stays next to the avatar.
    bubble->addStretch();
    lines->addLayout(bubble);
    row->addLayout(lines);
}

void WidgetMessageItemLeft::bindData(const OrvelChatInfo &info, const QString &localPath)
{
    // The name label has a fixed height of 15, so this value is right even before the row is first
    // laid out.
    const int headerHeight = labelName->height();
    if (info.chatType == OrvelChatInfo::Text) {
        setMessageText(info.chatContent, labelMessage, this, headerHeight);
    } else if (info.chatType == OrvelChatInfo::Image) {
        // For a picture, chatContent holds its address or file instead of text.
        setMessageImage(info.chatContent, labelMessage, this, localPath);
    } else {
        qDebug() << "bindData:not recognized message type";
        // An unknown type leaves the row as constructed, without name or time.
        return;
    }
    // With no avatar file the default picture from the constructor stays.
    if (!info.avatarLocalPath.isEmpty())
        showAvatar(labelHead, info.avatarLocalPath);
    labelTime->setText(info.time);
    labelName->setText(info.nickname);
}
