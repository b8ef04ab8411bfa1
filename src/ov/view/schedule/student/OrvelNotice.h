#pragma once

#include "model/OrvelNoticeInfo.h"

#include <QList>
#include <QVector>
#include <QWidget>

class OrvelNoticeItem;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// The notice popup of the student window: no-notice page, the list, and one notice in full.
class OrvelNotice : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelNotice(QWidget *parent = nullptr);
    ~OrvelNotice() override;

    void setNoticeList(const QVector<OrvelNoticeInfo> &list);

    QStackedWidget *stack() const { return noticeRootView; }
    QWidget *noNoticePage() const { return pageNoNotice; }
    QWidget *listPage() const { return pageNotice; }
    QWidget *infoPage() const { return pageNoticeInfo; }
    QListWidget *listWidget() const { return noticeListWidget; }
    QLabel *infoTitle() const { return labelTitle; }
    QLabel *infoContent() const { return labelContent; }
    QPushButton *backButton() const { return btnBack; }
    const QList<OrvelNoticeItem *> &rows() const { return noticeItems; }

public slots:
    void onItemPreview();
    void onBtnBackClicked();

private:
    QVector<OrvelNoticeInfo> notices;
    QList<QListWidgetItem *> listItems;
    QList<OrvelNoticeItem *> noticeItems;
    QStackedWidget *noticeRootView = nullptr;
    QWidget *pageNoNotice = nullptr;
    QWidget *pageNotice = nullptr;
    QWidget *pageNoticeInfo = nullptr;
    QListWidget *noticeListWidget = nullptr;
    QPushButton *btnBack = nullptr;
    QLabel *labelTitle = nullptr;
    QLabel *labelContent = nullptr;
};
