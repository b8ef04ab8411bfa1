#pragma once

#include "model/OrvelNoticeInfo.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One row of the notice popup: date, title, shortened content, unread mark and a button that
// opens the notice.
class OrvelNoticeItem : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelNoticeItem(QWidget *parent = nullptr);
    ~OrvelNoticeItem() override;

    void setData(const OrvelNoticeInfo &info);
    OrvelNoticeInfo getData() const { return data; }

    QLabel *dateLabel() const { return labelDate; }
    QLabel *titleLabel() const { return labelTitle; }
    QLabel *contentLabel() const { return labelContent; }
    QLabel *redPoint() const { return labelRedPoint; }
    QPushButton *watchButton() const { return btnWatch; }

signals:
    void onPreview();

private:
    OrvelNoticeInfo data;
    QLabel *labelDate = nullptr;
    QLabel *labelTitle = nullptr;
    QLabel *labelRedPoint = nullptr;
    QLabel *labelContent = nullptr;
    QPushButton *btnWatch = nullptr;
};
