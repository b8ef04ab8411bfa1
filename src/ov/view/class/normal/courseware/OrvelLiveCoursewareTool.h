#pragma once

#include "model/OrvelBaseClassInfo.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The strip under the courseware page: class clock, page number, page turning, zoom, the switch
// between PDF and animated courseware, the class count-down and the exit test button.
class OrvelLiveCoursewareTool : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveCoursewareTool(QWidget *parent = nullptr);

    // page counts from 0; shown 1-based, both sides padded to two digits ("01/12").
    void setPageNumber(int page, int total);
    // The zoom and page buttons (disabled in teaching-mask mode, shown for PDF courseware only).
    void setZoomAndPageEnabled(bool enabled);
    void setZoomAndPageVisible(bool visible);
    void setSwitchMaterialEnabled(bool enabled);
    // A count-down from the teacher's message: no signal.
    void startCountDown(int seconds);
    void stopCountDown();

    QString pageText() const;

signals:
    void onNextPage();
    void onPrePage();
    void onScaleToMin();
    void onScaleToMax();
    void onResetSize();
    void onCountDownStart(int time);
    void onCountDownStop();
    void sigSwitchMaterial();
    void sigCompleteTesting(bool bTest);

public slots:
    void onCompleteTestClicked();

private slots:
    void onCountDownClicked();
    void onCountDownTick();

private:
    void buildForm();

    QPushButton *btnCompleteTesting = nullptr;
    QLabel *labelTimeTitle = nullptr;
    QLabel *labelPageNum = nullptr;
    QPushButton *btnSwitchMaterial = nullptr;
    QPushButton *btnTimer = nullptr;
    QProgressBar *timeProgress = nullptr;
    QComboBox *comboBox = nullptr;
    QPushButton *btnScaleToMax = nullptr;
    QPushButton *btnScaleToMin = nullptr;
    QPushButton *btnSizeReset = nullptr;
    QPushButton *btnPrePage = nullptr;
    QPushButton *btnNextPage = nullptr;

    QTimer m_countDownTimer;
    int m_countDownSeconds = 0;
    qint64 m_countDownStart = 0;
    OrvelBaseClassInfo m_classInfo;
};
