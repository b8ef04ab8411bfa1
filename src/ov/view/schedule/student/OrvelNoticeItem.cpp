#include "view/schedule/student/OrvelNoticeItem.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OrvelNoticeItem::OrvelNoticeItem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelNoticeItem"));
    setFixedSize(320, 75);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#OrvelNoticeItem{background: #ffffff;}"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 0, 4);
    row->setSpacing(4);
    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    auto *top = new QHBoxLayout();
    top->setSpacing(4);
    labelDate = new QLabel(this);
    labelDate->setObjectName(QStringLiteral("labelDate"));
    labelDate->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 5px; padding-right: 5px; color: #888888;"));
    labelDate->setMaximumHeight(20);
    labelTitle = new QLabel(this);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: bold; color: #333333;"));
    labelTitle->setFixedHeight(20);
    labelRedPoint = new QLabel(this);
    labelRedPoint->setObjectName(QStringLiteral("labelRedPoint"));
    labelRedPoint->setFixedSize(16, 16);
    labelRedPoint->setStyleSheet(QStringLiteral("border-image: url(:/image/schedule/reddot.png);"));
    top->addWidget(labelTitle, 1);
    top->addWidget(labelRedPoint);
    labelContent = new QLabel(this);
    labelContent->setObjectName(QStringLiteral("labelContent"));
    labelContent->setStyleSheet(QStringLiteral("font-size: 12px; color: #666666; padding-left: 5px;"));
    for (QLabel *label : {labelDate, labelTitle, labelContent})
        label->setTextFormat(Qt::PlainText);
    column->addWidget(labelDate);
    column->addLayout(top);
    column->addWidget(labelContent);
    row->addLayout(column, 1);
    btnWatch = new QPushButton(this);
    btnWatch->setObjectName(QStringLiteral("btnWatch"));
    btnWatch->setFixedSize(50, 70);
    btnWatch->setCursor(Qt::PointingHandCursor);
    btnWatch->setIcon(QIcon(QStringLiteral(":/image/schedule/more.png")));
    btnWatch->setIconSize(QSize(20, 20));
    btnWatch->setStyleSheet(QStringLiteral("QPushButton{background: #ffffff; border: none;}"));
    row->addWidget(btnWatch);
    connect(btnWatch, &QPushButton::clicked, this, &OrvelNoticeItem::onPreview);
}

OrvelNoticeItem::~OrvelNoticeItem() = default;

void OrvelNoticeItem::setData(const OrvelNoticeInfo &info)
{
    data = info;
    labelDate->setText(QDateTime::fromSecsSinceEpoch(info.beginTime.toLongLong()).toString(QStringLiteral("yyyy-MM-dd")));
    // One line each: the row is a preview, the detail page shows everything.
    const int width = 220;
    labelTitle->setText(labelTitle->fontMetrics().elidedText(info.title.simplified(), Qt::ElideRight, width));
    labelContent->setText(labelContent->fontMetrics().elidedText(info.content.simplified(), Qt::ElideRight, width));
    if (info.status == 1)
        labelRedPoint->hide();
}
