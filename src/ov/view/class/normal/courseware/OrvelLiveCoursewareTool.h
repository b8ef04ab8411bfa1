#pragma once

#include "model/OrvelBaseClassInfo.h"

#include <QTimer>
#include <QWidget>

#include <functional>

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
    using Clock = std::function<qint64()>; // local milliseconds since the epoch
    // The class clock's and the count-down's intervals; tests shorten them.
    static constexpr int kClockIntervalMs = 1000;
    static constexpr int kCountDownIntervalMs = 41;
    // The exit test opens this long after the class began.
    static constexpr qint64 kExitTestAfterSecs = 1200;
    static constexpr int kMaxCountDownSecs = 3600;

    // Tests give every strip built afterwards their clock and intervals; null and 0 restore them.
    static void setClockForTesting(Clock clock);
    static void setIntervalsForTesting(int clockMs, int countDownMs);

    explicit OrvelLiveCoursewareTool(QWidget *parent = nullptr);

    // page counts from 0; shown 1-based, both sides padded to two digits ("01/12").
    void setPageNumber(int page, int total);
    // The zoom and page buttons (disabled in teaching-mask mode, shown for PDF courseware only).
    void setZoomAndPageEnabled(bool enabled);
    void setZoomAndPageVisible(bool visible);
    void setSwitchMaterialEnabled(bool enabled);
    // A count-down from the teacher's message: no signal. Lengths outside 1..3600 s are refused.
    void startCountDown(int seconds);
    bool isCountingDown() const { return m_countDownTimer.isActive(); }
    void stopCountDown();

    QString pageText() const;
    QString clockText() const;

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

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void buildForm();
    void updateClock();
    qint64 now() const;
    qint64 serverNow() const;
    int role() const;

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
    int m_clockTimer = 0;
};
