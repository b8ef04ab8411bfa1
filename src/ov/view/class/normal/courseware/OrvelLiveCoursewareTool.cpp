#include "view/class/normal/courseware/OrvelLiveCoursewareTool.h"

#include "app/OrvelEvents.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/schedule/OrvelWebOpener.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

#include <iterator>

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const QSize &size)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

OrvelLiveCoursewareTool::Clock s_clock;
int s_clockIntervalMs = 0;
int s_countDownIntervalMs = 0;
// The class clock shows the begin time in the service's zone, UTC+8, wherever the computer is.
constexpr qint64 kServiceZoneOffsetSecs = 8 * 3600;
constexpr int kProgressMax = 1000;
// Count-down lengths of the combo's items, by index.
constexpr int kCountDownLengths[] = {60, 30, 15, 10, 5};

QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

} // namespace

OrvelLiveCoursewareTool::OrvelLiveCoursewareTool(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_classInfo = OrvelSessionData::instance().getBaseClassInfo();
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    const int role = self ? self->role : OrvelRole::STUDENT;
    if (role == OrvelRole::TEACHER) {
        btnCompleteTesting->hide();
    } else {
        if (role == OrvelRole::ADMIN || !m_classInfo.hasCmc)
            btnCompleteTesting->hide();
        btnTimer->hide();
        timeProgress->hide();
        comboBox->hide();
        btnSwitchMaterial->hide();
    }

    connect(btnNextPage, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onNextPage);
    connect(btnPrePage, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onPrePage);
    connect(btnScaleToMax, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onScaleToMax);
    connect(btnScaleToMin, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onScaleToMin);
    connect(btnSizeReset, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onResetSize);
    connect(btnTimer, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onCountDownClicked);
    connect(btnSwitchMaterial, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::sigSwitchMaterial);
    connect(btnCompleteTesting, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onCompleteTestClicked);
    m_countDownTimer.setInterval(s_countDownIntervalMs > 0 ? s_countDownIntervalMs : kCountDownIntervalMs);
    connect(&m_countDownTimer, &QTimer::timeout, this, &OrvelLiveCoursewareTool::onCountDownTick);
    m_clockTimer = startTimer(s_clockIntervalMs > 0 ? s_clockIntervalMs : kClockIntervalMs, Qt::CoarseTimer);
    updateClock();
}

void OrvelLiveCoursewareTool::setClockForTesting(Clock clock)
{
    s_clock = std::move(clock);
}

void OrvelLiveCoursewareTool::setIntervalsForTesting(int clockMs, int countDownMs)
{
    s_clockIntervalMs = clockMs;
    s_countDownIntervalMs = countDownMs;
}

qint64 OrvelLiveCoursewareTool::now() const
{
    return s_clock ? s_clock() : QDateTime::currentMSecsSinceEpoch();
}

qint64 OrvelLiveCoursewareTool::serverNow() const
{
    return now() + (m_classInfo.serverTs - m_classInfo.localTs);
}

int OrvelLiveCoursewareTool::role() const
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    return self ? self->role : OrvelRole::STUDENT;
}

void OrvelLiveCoursewareTool::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_clockTimer)
        updateClock();
    else
        QWidget::timerEvent(event);
}

void OrvelLiveCoursewareTool::updateClock()
{
    const qint64 start = m_classInfo.beginTime.toLongLong() * 1000;
    const qint64 duration = qint64(m_classInfo.classDuration) * 60000;
    const qint64 current = serverNow();
    if (current < start) {
        const QDateTime begin =
            QDateTime::fromSecsSinceEpoch(m_classInfo.beginTime.toLongLong() + kServiceZoneOffsetSecs, Qt::UTC);
        labelTimeTitle->setText(tr("This class will start at : %1").arg(begin.toString(QStringLiteral("hh:mm:ss"))));
    } else if (current <= start + duration) {
        const qint64 elapsed = (current - start) / 1000;
        labelTimeTitle->setText(tr("Class time : ")
                                + QStringLiteral("%1:%2:%3")
                                      .arg(elapsed / 3600, 2, 10, QLatin1Char('0'))
                                      .arg(elapsed / 60 % 60, 2, 10, QLatin1Char('0'))
                                      .arg(elapsed % 60, 2, 10, QLatin1Char('0')));
    } else if (role() == OrvelRole::STUDENT && m_classInfo.hasCmc) {
        labelTimeTitle->setText(QStringLiteral("课程已结束，别忘记做出门测哦~"));
    } else {
        labelTimeTitle->setText(tr("The class is over."));
    }
}

QString OrvelLiveCoursewareTool::clockText() const
{
    return labelTimeTitle->text();
}

void OrvelLiveCoursewareTool::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveCoursewareTool"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveCoursewareTool { background-color: rgba(0, 0, 0, 100); }"
                                 "QLabel { color: white; }"));
    resize(775, 44);
    setMinimumWidth(200);
    setFixedHeight(44);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(6);

    btnCompleteTesting = makeButton(this, "btnCompleteTesting", QSize(100, 30));
    btnCompleteTesting->setText(QStringLiteral("出门测"));
    btnCompleteTesting->setToolTip(QStringLiteral("课程结束将进入出门测"));
    btnCompleteTesting->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: white; border: 1px solid rgb(255, 85, 34); font-size: 18px; }"));
    layout->addWidget(btnCompleteTesting);

    labelTimeTitle = new QLabel(tr("Lesson will start at 00:00"), this);
    labelTimeTitle->setObjectName(QStringLiteral("labelTimeTitle"));
    labelTimeTitle->setStyleSheet(QStringLiteral("font-size: 14px; color: white;"));
    layout->addWidget(labelTimeTitle);
    layout->addSpacing(10);

    labelPageNum = new QLabel(QStringLiteral("0/0"), this);
    labelPageNum->setObjectName(QStringLiteral("labelPageNum"));
    labelPageNum->setStyleSheet(QStringLiteral("font-size: 20px; color: white; font-weight: 500;"));
    layout->addWidget(labelPageNum);
    layout->addStretch(1);

    btnSwitchMaterial = makeButton(this, "btnSwitchMaterial", QSize(28, 28));
    btnSwitchMaterial->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; image: url(:/image/class/swtich_material_normal.png); }"
        "QPushButton:disabled { image: url(:/image/class/swtich_material_disable.png); }"));
    layout->addWidget(btnSwitchMaterial);

    btnTimer = makeButton(this, "btnTimer", QSize(24, 24));
    btnTimer->setCheckable(true);
    btnTimer->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; image: url(:/image/class/countStart.png); }"
        "QPushButton:checked { image: url(:/image/class/countStop.png); }"));
    layout->addWidget(btnTimer);

    timeProgress = new QProgressBar(this);
    timeProgress->setObjectName(QStringLiteral("timeProgress"));
    timeProgress->setFixedSize(150, 23);
    timeProgress->setRange(0, 1000);
    timeProgress->setValue(1000);
    timeProgress->setTextVisible(false);
    layout->addWidget(timeProgress);

    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->addItems({QStringLiteral("60s"), QStringLiteral("30S"), QStringLiteral("15S"),
                        QStringLiteral("10s"), QStringLiteral("5S")});
    layout->addWidget(comboBox);

    // Strips of three states side by side: normal, hover, pressed.
    const auto stateStrip = [](const char *picture) {
        const QString url = QStringLiteral("url(:/image/class/%1)").arg(QLatin1String(picture));
        return QStringLiteral("QPushButton { border: none; background-image: %1; background-position: left; }"
                              "QPushButton:hover { background-position: center; }"
                              "QPushButton:pressed { background-position: right; }")
            .arg(url);
    };
    btnScaleToMax = makeButton(this, "btnScaleToMax", QSize(26, 26));
    btnScaleToMax->setStyleSheet(stateStrip("zoomIn.png"));
    btnScaleToMax->setToolTip(tr("Zoom in"));
    btnScaleToMin = makeButton(this, "btnScaleToMin", QSize(26, 26));
    btnScaleToMin->setStyleSheet(stateStrip("zoomOut.png"));
    btnScaleToMin->setToolTip(tr("Zoom out"));
    btnSizeReset = makeButton(this, "btnSizeReset", QSize(26, 26));
    btnSizeReset->setStyleSheet(stateStrip("zoomReset.png"));
    btnSizeReset->setToolTip(tr("Original size"));
    btnPrePage = makeButton(this, "btnPrePage", QSize(26, 26));
    btnPrePage->setStyleSheet(stateStrip("prev.png"));
    btnPrePage->setToolTip(tr("Previous page"));
    btnNextPage = makeButton(this, "btnNextPage", QSize(26, 26));
    btnNextPage->setStyleSheet(stateStrip("Next.png"));
    btnNextPage->setToolTip(tr("Next page"));
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage})
        layout->addWidget(button);
}

void OrvelLiveCoursewareTool::setPageNumber(int page, int total)
{
    labelPageNum->setText(twoDigits(page + 1) + QStringLiteral("/") + twoDigits(total));
}

QString OrvelLiveCoursewareTool::pageText() const
{
    return labelPageNum->text();
}

void OrvelLiveCoursewareTool::setZoomAndPageEnabled(bool enabled)
{
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage}) {
        button->setEnabled(enabled);
        button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void OrvelLiveCoursewareTool::setZoomAndPageVisible(bool visible)
{
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage})
        button->setVisible(visible);
}

void OrvelLiveCoursewareTool::setSwitchMaterialEnabled(bool enabled)
{
    btnSwitchMaterial->setEnabled(enabled);
}

void OrvelLiveCoursewareTool::startCountDown(int seconds)
{
    // A length of 0 would divide by zero in the tick; the teacher's message is data.
    if (seconds < 1 || seconds > kMaxCountDownSecs) {
        qWarning() << "count-down length refused:" << seconds;
        return;
    }
    m_countDownSeconds = seconds;
    m_countDownStart = now();
    m_countDownTimer.start();
    btnTimer->setChecked(true);
    timeProgress->setTextVisible(true);
    timeProgress->setFormat(QString());
    timeProgress->setValue(kProgressMax);
    if (role() == OrvelRole::STUDENT)
        timeProgress->show();
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("Count down start"));
}

void OrvelLiveCoursewareTool::stopCountDown()
{
    m_countDownTimer.stop();
    timeProgress->setFormat(QString());
    timeProgress->setTextVisible(false);
    timeProgress->setValue(kProgressMax);
    btnTimer->setChecked(false);
    if (role() == OrvelRole::STUDENT)
        timeProgress->hide();
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS, tr("End of count down"));
}

void OrvelLiveCoursewareTool::onCountDownClicked()
{
    if (m_countDownTimer.isActive()) {
        stopCountDown();
        emit onCountDownStop();
        return;
    }
    const int index = qBound(0, comboBox->currentIndex(), int(std::size(kCountDownLengths)) - 1);
    const int seconds = kCountDownLengths[index];
    startCountDown(seconds);
    emit onCountDownStart(seconds);
}

void OrvelLiveCoursewareTool::onCountDownTick()
{
    const qint64 length = qint64(m_countDownSeconds) * 1000;
    const qint64 elapsed = now() - m_countDownStart;
    if (elapsed < length) {
        timeProgress->setFormat(QString::number((length - elapsed) / 1000));
        timeProgress->setValue(kProgressMax - int(double(elapsed) / length * kProgressMax));
        return;
    }
    timeProgress->setValue(kProgressMax);
    stopCountDown();
}

void OrvelLiveCoursewareTool::onCompleteTestClicked()
{
    if (serverNow() >= (m_classInfo.beginTime.toLongLong() + kExitTestAfterSecs) * 1000) {
        // The address comes from the service: only a web page is opened.
        if (!OrvelWebOpener::open(m_classInfo.cmc))
            qWarning() << "exit test address refused";
        return;
    }
    emit sigCompleteTesting(false);
}
