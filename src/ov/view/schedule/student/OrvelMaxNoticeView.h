#pragma once

#include "view/common/MBaseDialog.h"

class QLabel;
class QPushButton;
class QTextBrowser;

// The current notice, shown modally over the student window.
class OrvelMaxNoticeView : public MBaseDialog
{
    Q_OBJECT
public:
    explicit OrvelMaxNoticeView(QWidget *parent = nullptr);
    ~OrvelMaxNoticeView() override;

    void setNoticeId(const QString &id);
    void setTitle(const QString &title);
    void setContent(const QString &content);

    QString noticeId() const { return id; }
    QLabel *titleLabel() const { return labelTitle; }
    QTextBrowser *contentView() const { return textBrowser; }
    QPushButton *yesButton() const { return btnYes; }
    QPushButton *closeButton() const { return btnClose; }

private:
    QString id;
    QLabel *labelTitle = nullptr;
    QTextBrowser *textBrowser = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnClose = nullptr;
};
