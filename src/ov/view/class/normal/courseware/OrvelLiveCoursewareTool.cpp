/*
 * Builds a half-transparent bar with the lesson's page, zoom, material and countdown controls, and
 * shows them according to the user's role. The role and class data are read once, in the
 * constructor, so a later change of either does not alter a bar that already exists. Clicks go to
 * the class's slots or out as sigSwitchMaterial, while the setters receive the page numbers and
 * button states from outside. The bar keeps the page only as label text, so setPageNumber must be
 * called after every turn.
 */
#include "view/class/normal/courseware/OrvelLiveCoursewareTool.h"

#include "model/OrvelUserInfo.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The parent owns the button. The fixed size keeps the layout from stretching it, which matters
// for the buttons that show only a picture.
QPushButton *makeButton(QWidget *parent, const char *name, const QSize &size)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Pads to at least two places: 7 becomes "07", 12 stays "12" and 123 stays "123".
QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

} // namespace

OrvelLiveCoursewareTool::OrvelLiveCoursewareTool(QWidget *parent)
    : QWidget(parent)
{
    // Has to run first, since the role rules and the connections below use the widgets it creates.
    buildForm();
    m_classInfo = OrvelSessionData::instance().getBaseClassInfo();
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // Without a user record the bar falls back to the student's view, which hides the teacher's
    // controls.
    const int role = self ? self->role : OrvelRole::STUDENT;
    if (role == OrvelRole::TEACHER) {
        btnCompleteTesting->hide();
    } else {
        // The test button is left to users who are neither teacher nor administrator, and only in
        // a class with hasCmc. An administrator therefore sees neither this button nor the
        // teacher's controls.
        if (role == OrvelRole::ADMIN || !m_classInfo.hasCmc)
            btnCompleteTesting->hide();
        // An explicit hide() outlasts the parent's show(), so these stay hidden when the bar
        // itself appears.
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
    // Connected signal to signal: the click is passed on and the bar does nothing else with it.
    connect(btnSwitchMaterial, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::sigSwitchMaterial);
    connect(btnCompleteTesting, &QPushButton::clicked, this, &OrvelLiveCoursewareTool::onCompleteTestClicked);
    // Only stores the period, in milliseconds; building the bar does not start the timer.
    m_countDownTimer.setInterval(41);
    connect(&m_countDownTimer, &QTimer::timeout, this, &OrvelLiveCoursewareTool::onCountDownTick);
}

void OrvelLiveCoursewareTool::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveCoursewareTool"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the bar would have none.
    setAttribute(Qt::WA_StyledBackground, true);
    // The first rule matches the object name set above, so renaming the object loses the
    // background. The selector also keeps that background off the child widgets.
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
    // Takes the spare width, so the test button, title and page number stay on the left and
    // everything added later moves to the right edge.
    layout->addStretch(1);

    btnSwitchMaterial = makeButton(this, "btnSwitchMaterial", QSize(28, 28));
    btnSwitchMaterial->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; image: url(:/image/class/swtich_material_normal.png); }"
        "QPushButton:disabled { image: url(:/image/class/swtich_material_disable.png); }"));
    layout->addWidget(btnSwitchMaterial);

    btnTimer = makeButton(this, "btnTimer", QSize(24, 24));
    // A click flips the checked state by itself before clicked is emitted, and the style sheet
    // picks the start or stop picture from that state.
    btnTimer->setCheckable(true);
    btnTimer->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; image: url(:/image/class/countStart.png); }"
        "QPushButton:checked { image: url(:/image/class/countStop.png); }"));
    layout->addWidget(btnTimer);

    timeProgress = new QProgressBar(this);
    timeProgress->setObjectName(QStringLiteral("timeProgress"));
    timeProgress->setFixedSize(150, 23);
    // The bar starts full. With 1000 steps over 150 pixels a step is finer than a pixel, so its
    // movement looks smooth.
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
        // For "prev.png" this gives url(:/image/class/prev.png), which is put into the button's
        // base rule; the hover and pressed rules only shift the same picture.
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
    // The two setters for the zoom and page buttons repeat this list, so a button added here must
    // be added there as well.
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage})
        layout->addWidget(button);
}

void OrvelLiveCoursewareTool::setPageNumber(int page, int total)
{
    // The page is 0-based and shown from 1: page 0 of 12 reads "01/12". The total is shown as
    // given, and nothing checks that the page lies within it.
    labelPageNum->setText(twoDigits(page + 1) + QStringLiteral("/") + twoDigits(total));
}

QString OrvelLiveCoursewareTool::pageText() const
{
    return labelPageNum->text();
}

void OrvelLiveCoursewareTool::setZoomAndPageEnabled(bool enabled)
{
    // The cursor changes along with the enabled state, so the hand appears only over buttons that
    // react. Visibility is left alone, and this can be combined with setZoomAndPageVisible in
    // either order.
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage}) {
        button->setEnabled(enabled);
        button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void OrvelLiveCoursewareTool::setZoomAndPageVisible(bool visible)
{
    // Touches only the zoom and page buttons, so controls the constructor hid because of the role
    // cannot reappear through this call.
    for (QPushButton *button : {btnScaleToMax, btnScaleToMin, btnSizeReset, btnPrePage, btnNextPage})
        button->setVisible(visible);
}

void OrvelLiveCoursewareTool::setSwitchMaterialEnabled(bool enabled)
{
    // Changes the state and, through the style sheet, the picture, but not the visibility: for
    // anyone but a teacher the button stays hidden.
    btnSwitchMaterial->setEnabled(enabled);
}

void OrvelLiveCoursewareTool::startCountDown(int seconds)
{
    m_countDownSeconds = seconds;
    // Switches the button to its stop picture. setChecked emits toggled but not clicked, so the
    // click slot does not run from here.
    btnTimer->setChecked(true);
}

void OrvelLiveCoursewareTool::stopCountDown()
{
    // Stopping an idle timer does nothing, so this may be called with no countdown running; the
    // button returns to its start picture either way.
    m_countDownTimer.stop();
    btnTimer->setChecked(false);
}

void OrvelLiveCoursewareTool::onCountDownClicked()
{
}

void OrvelLiveCoursewareTool::onCountDownTick()
{
}

void OrvelLiveCoursewareTool::onCompleteTestClicked()
{
}
