#include "view/schedule/student/OrvelClassDetailWidget.h"

#include "view/schedule/student/OrvelClassDetailItem.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

OrvelClassDetailWidget::OrvelClassDetailWidget(QWidget *parent)
    : QWidget(parent)
{
    OrvelMaterialBaseInfo::registerMetaTypes();
    setObjectName(QStringLiteral("OrvelClassDetailWidget"));
    resize(500, 600);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#OrvelClassDetailWidget{background: #ffffff;}"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(20);
    column->setContentsMargins(0, 20, 0, 0);
    const QString titleStyle = QStringLiteral("color: rgb(129, 129, 129); font-size: 18px;");

    labelBookClass = new QLabel(this);
    labelBookClass->setObjectName(QStringLiteral("labelBookClass"));
    labelBookClass->setStyleSheet(titleStyle);
    labelBookClass->setFixedHeight(20);
    bookWidget = new QWidget(this);
    bookWidget->setObjectName(QStringLiteral("bookWidget"));
    bookLayout = new QGridLayout(bookWidget);
    bookLayout->setObjectName(QStringLiteral("bookLayout"));
    labelCompleteClass = new QLabel(this);
    labelCompleteClass->setObjectName(QStringLiteral("labelCompleteClass"));
    labelCompleteClass->setStyleSheet(titleStyle);
    labelCompleteClass->setFixedHeight(20);
    completeWidget = new QWidget(this);
    completeWidget->setObjectName(QStringLiteral("completeWidget"));
    completeLayout = new QGridLayout(completeWidget);
    completeLayout->setObjectName(QStringLiteral("completeLayout"));
    for (QGridLayout *grid : {bookLayout, completeLayout}) {
        grid->setSpacing(20);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(0, 1);
        grid->setRowStretch(1, 1);
    }
    labelNoClass = new QLabel(this);
    labelNoClass->setObjectName(QStringLiteral("labelNoClass"));
    labelNoClass->setStyleSheet(QStringLiteral("color: rgb(129, 129, 129); font-size: 30px;"));
    labelNoClass->setAlignment(Qt::AlignCenter);
    labelNoClass->setMinimumHeight(200);

    column->addWidget(labelBookClass);
    column->addWidget(bookWidget);
    column->addWidget(labelCompleteClass);
    column->addWidget(completeWidget);
    column->addWidget(labelNoClass);
    column->addStretch(1);

    retranslateUi();
    labelBookClass->hide();
    bookWidget->hide();
    labelCompleteClass->hide();
    completeWidget->hide();
}

OrvelClassDetailWidget::~OrvelClassDetailWidget() = default;

void OrvelClassDetailWidget::retranslateUi()
{
    labelBookClass->setText(tr("Booked Classes"));
    labelCompleteClass->setText(tr("Completed Classes"));
    labelNoClass->setText(tr("No Class"));
}

void OrvelClassDetailWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void OrvelClassDetailWidget::setClassList(const QVector<OrvelStuClassInfo> &list)
{
    classes = list;
    clearCards();
    buildCards();
}

void OrvelClassDetailWidget::clearCards()
{
    for (OrvelClassDetailItem *card : qAsConst(bookCards)) {
        bookLayout->removeWidget(card);
        card->disconnect(this);
        card->hide();
        card->deleteLater();
    }
    for (OrvelClassDetailItem *card : qAsConst(completeCards)) {
        completeLayout->removeWidget(card);
        card->disconnect(this);
        card->hide();
        card->deleteLater();
    }
    bookCards.clear();
    completeCards.clear();
}

void OrvelClassDetailWidget::buildCards()
{
    labelNoClass->hide();
    labelBookClass->hide();
    bookWidget->hide();
    labelCompleteClass->hide();
    completeWidget->hide();
    if (classes.isEmpty()) {
        labelNoClass->show();
        return;
    }
    for (const OrvelStuClassInfo &info : qAsConst(classes)) {
        auto *card = new OrvelClassDetailItem(this);
        card->setData(info);
        if (card->isCompleted()) {
            labelCompleteClass->show();
            completeWidget->show();
            const int n = completeCards.size();
            completeLayout->addWidget(card, n / 2, n % 2);
            completeCards.append(card);
        } else {
            labelBookClass->show();
            bookWidget->show();
            const int n = bookCards.size();
            bookLayout->addWidget(card, n / 2, n % 2);
            bookCards.append(card);
            connect(card, &OrvelClassDetailItem::sigDownload, this, &OrvelClassDetailWidget::sigDownload);
        }
        connect(card, &OrvelClassDetailItem::onJoinClass, this, &OrvelClassDetailWidget::onJoinClass);
        connect(card, &OrvelClassDetailItem::onPreviewClass, this, &OrvelClassDetailWidget::onPreviewClass);
        connect(card, &OrvelClassDetailItem::onOverviewClass, this, &OrvelClassDetailWidget::onOverviewClass);
        connect(card, &OrvelClassDetailItem::onWatchRecord, this, &OrvelClassDetailWidget::onWatchRecord);
        connect(card, &OrvelClassDetailItem::sigMicroClass, this, &OrvelClassDetailWidget::sigMicroClass);
    }
}

void OrvelClassDetailWidget::onDownloadStatus(const OrvelMaterialBaseInfo &info)
{
    for (OrvelClassDetailItem *card : qAsConst(bookCards))
        card->onDownloadStatus(info);
}
