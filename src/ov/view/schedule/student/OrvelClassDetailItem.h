#pragma once

#include "model/OrvelStuClassInfo.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One class card: start time, level, material, teacher and tool, and the actions that fit the
// class and the current time.
class OrvelClassDetailItem : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelClassDetailItem(QWidget *parent = nullptr);
    ~OrvelClassDetailItem() override;

    void setData(const OrvelStuClassInfo &info);
    const OrvelStuClassInfo &getData() const { return data; }
    void setupView();
    void setDownloadState(int state);
    bool isCompleted() const;

    QPushButton *previewButton() const { return btnPreview; }
    QPushButton *joinButton() const { return btnJoinClass; }
    QPushButton *microClassButton() const { return btnMicroClass; }
    QPushButton *downloadButton() const { return btnDownLoad; }
    QPushButton *exitTestButton() const { return btnCompleteTesting; }
    QLabel *timeLabel() const { return labelClassTime; }
    QLabel *materialLabel() const { return labelClassMetaries; }
    QLabel *platformLabel() const { return labelPlatform; }
    QLabel *teacherLabel() const { return labelTeacherName; }

public slots:
    void onDownloadStatus(const OrvelMaterialBaseInfo &info);

signals:
    void onPreviewClass(QString classId, bool isAssessmentCourse);
    void onOverviewClass(QString classId);
    void onJoinClass(QString classId);
    void onWatchRecord(QString classId, bool animation, QString coursename);
    void sigMicroClass(QString classId);
    void sigDownload(OrvelMaterialBaseInfo animationInfo);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onBtnPreviewClicked();
    void onBtnJoinClassClicked();
    void onBtnMicroClassClicked();
    void onBtnDownLoadClicked();
    void onBtnCompleteTestingClicked();

private:
    void retranslateUi();
    QLabel *addRow(class QVBoxLayout *column, const char *icon, const char *labelName, QPushButton *extra = nullptr);

    OrvelStuClassInfo data;
    QLabel *labelClassTime = nullptr;
    QLabel *labelClassLevel = nullptr;
    QLabel *labelClassMetaries = nullptr;
    QLabel *labelTeacherName = nullptr;
    QLabel *labelPlatform = nullptr;
    QPushButton *btnDownLoad = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnMicroClass = nullptr;
    QPushButton *btnCompleteTesting = nullptr;
    QPushButton *btnJoinClass = nullptr;
};
