#pragma once

#include "model/OrvelStuClassInfo.h"

#include <QList>
#include <QVector>
#include <QWidget>

class OrvelClassDetailItem;
class QGridLayout;
class QLabel;

// The class cards of the selected day in two grids, booked and completed; passes the cards'
// requests on as its own signals and download progress to the booked cards.
class OrvelClassDetailWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelClassDetailWidget(QWidget *parent = nullptr);
    ~OrvelClassDetailWidget() override;

    void setClassList(const QVector<OrvelStuClassInfo> &list);
    const QList<OrvelClassDetailItem *> &bookedCards() const { return bookCards; }
    const QList<OrvelClassDetailItem *> &completedCards() const { return completeCards; }
    QGridLayout *bookedGrid() const { return bookLayout; }
    QGridLayout *completedGrid() const { return completeLayout; }
    QLabel *noClassLabel() const { return labelNoClass; }
    QLabel *bookedTitle() const { return labelBookClass; }
    QLabel *completedTitle() const { return labelCompleteClass; }
    QWidget *bookedArea() const { return bookWidget; }
    QWidget *completedArea() const { return completeWidget; }

public slots:
    void onDownloadStatus(const OrvelMaterialBaseInfo &info);

signals:
    void onOverviewClass(QString classId);
    void onPreviewClass(QString classId, bool isAssessmentCourse);
    void onJoinClass(QString classId);
    void onWatchRecord(QString classId, bool animation, QString courseName);
    void sigMicroClass(QString classId);
    void sigDownload(OrvelMaterialBaseInfo animationInfo);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void clearCards();
    void buildCards();

    QVector<OrvelStuClassInfo> classes;
    QList<OrvelClassDetailItem *> bookCards;
    QList<OrvelClassDetailItem *> completeCards;
    QLabel *labelBookClass = nullptr;
    QWidget *bookWidget = nullptr;
    QGridLayout *bookLayout = nullptr;
    QLabel *labelCompleteClass = nullptr;
    QWidget *completeWidget = nullptr;
    QGridLayout *completeLayout = nullptr;
    QLabel *labelNoClass = nullptr;
};
