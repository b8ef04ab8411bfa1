#include "view/schedule/student/OrvelNotice.h"

#include "view/schedule/OrvelPlainText.h"
#include "view/schedule/student/OrvelNoticeItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

OrvelNotice::OrvelNotice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelNotice"));
    setFixedSize(318, 600);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#OrvelNotice{background: rgb(242, 242, 242); border: 1px solid #cccccc;"
                                 " border-radius: 4px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    noticeRootView = new QStackedWidget(this);
    noticeRootView->setObjectName(QStringLiteral("noticeRootView"));
    outer->addWidget(noticeRootView);

    pageNoNotice = new QWidget(noticeRootView);
    pageNoNotice->setObjectName(QStringLiteral("pageNoNotice"));
    auto *empty = new QVBoxLayout(pageNoNotice);
    empty->addStretch(1);
    auto *emptyImage = new QLabel(pageNoNotice);
    emptyImage->setFixedSize(48, 48);
    emptyImage->setStyleSheet(QStringLiteral("border-image: url(:/image/schedule/nomsg.png);"));
    empty->addWidget(emptyImage, 0, Qt::AlignHCenter);
    auto *emptyText = new QLabel(QStringLiteral("暂无消息"), pageNoNotice);
    emptyText->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #999999;"));
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    noticeRootView->addWidget(pageNoNotice);

    pageNotice = new QWidget(noticeRootView);
    pageNotice->setObjectName(QStringLiteral("pageNotice"));
    auto *listLayout = new QVBoxLayout(pageNotice);
    listLayout->setContentsMargins(4, 4, 4, 4);
    noticeListWidget = new QListWidget(pageNotice);
    noticeListWidget->setObjectName(QStringLiteral("noticeListWidget"));
    noticeListWidget->setFrameShape(QFrame::NoFrame);
    noticeListWidget->setSpacing(5);
    noticeListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noticeListWidget->setStyleSheet(QStringLiteral(
        "QListWidget{background: transparent; outline: none;}"
        "QListWidget::item{background: #ffffff;}"
        "QScrollBar:vertical{width: 8px; background: transparent;}"
        "QScrollBar::handle:vertical{background: #c8c8c8; border-radius: 4px; min-height: 30px;}"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}"));
    listLayout->addWidget(noticeListWidget);
    noticeRootView->addWidget(pageNotice);

    pageNoticeInfo = new QWidget(noticeRootView);
    pageNoticeInfo->setObjectName(QStringLiteral("pageNoticeInfo"));
    auto *info = new QVBoxLayout(pageNoticeInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    auto *header = new QWidget(pageNoticeInfo);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("background: #ffffff;"));
    header->setFixedHeight(50);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 0, 10, 0);
    btnBack = new QPushButton(header);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setFixedSize(32, 32);
    btnBack->setCursor(Qt::PointingHandCursor);
    btnBack->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/schedule/back2.png);}"));
    labelTitle = new QLabel(QStringLiteral("标题"), header);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #333333;"));
    labelTitle->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(btnBack);
    headerRow->addWidget(labelTitle, 1);
    info->addWidget(header);
    auto *scroll = new QScrollArea(pageNoticeInfo);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labelContent = new QLabel(QStringLiteral("消息"));
    labelContent->setObjectName(QStringLiteral("labelContent"));
    labelContent->setStyleSheet(QStringLiteral("background: #ffffff; font-size: 16px; color: #444444; padding: 12px;"));
    labelContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelContent->setWordWrap(true);
    scroll->setWidget(labelContent);
    info->addWidget(scroll, 1);
    noticeRootView->addWidget(pageNoticeInfo);

    // Notices are the service's text: shown as typed, never interpreted as markup.
    labelTitle->setTextFormat(Qt::PlainText);
    labelContent->setTextFormat(Qt::PlainText);

    noticeRootView->setCurrentWidget(pageNoNotice);
    connect(btnBack, &QPushButton::clicked, this, &OrvelNotice::onBtnBackClicked);
}

OrvelNotice::~OrvelNotice() = default;

void OrvelNotice::setNoticeList(const QVector<OrvelNoticeInfo> &list)
{
    if (noticeRootView->currentWidget() == pageNoNotice && !list.isEmpty())
        noticeRootView->setCurrentWidget(pageNotice);
    notices = list;

    qDeleteAll(listItems);
    listItems.clear();
    for (OrvelNoticeItem *row : qAsConst(noticeItems))
        row->deleteLater();
    noticeItems.clear();

    for (const OrvelNoticeInfo &notice : list) {
        auto *item = new QListWidgetItem(noticeListWidget);
        auto *row = new OrvelNoticeItem(noticeListWidget);
        row->setData(notice);
        item->setSizeHint(row->size());
        noticeListWidget->setItemWidget(item, row);
        listItems.append(item);
        noticeItems.append(row);
        connect(row, &OrvelNoticeItem::onPreview, this, &OrvelNotice::onItemPreview);
    }
}

void OrvelNotice::onItemPreview()
{
    auto *row = qobject_cast<OrvelNoticeItem *>(sender());
    if (!row)
        return;
    OrvelNoticeInfo info = row->getData();
    labelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelTitle->setToolTip(OrvelPlainText::toolTip(info.title));
    labelTitle->setText(info.title);
    labelContent->setText(info.content);
    noticeRootView->setCurrentWidget(pageNoticeInfo);
    if (info.status != 1) {
        // Read marks live in the rows only; the next list from the service sets them again.
        info.status = 1;
        row->setData(info);
    }
}

void OrvelNotice::onBtnBackClicked()
{
    noticeRootView->setCurrentWidget(notices.isEmpty() ? pageNoNotice : pageNotice);
}
