/*
 * Connects the teacher's schedule window to its controller and to the shared event dispatcher, and
 * turns the data they deliver into label texts and button states. The controller pushes data in
 * through the setters, while clicks go out as controller calls or as dispatched events. A class
 * detail is kept in shownClass, and the text methods read it from there, so a language change can
 * redraw the texts without a new request. The form and the delegate must exist before setupView
 * runs, because the setters write straight into them.
 */
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelTeaScheduleController.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/teacher/OrvelTeaClassListDelegate.h"
#include "view/schedule/teacher/OrvelTeaClassListItem.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"

#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimerEvent>
#include <QtDebug>

namespace {
// Read once by each window when it starts its timer, so changing it leaves the timers of existing
// windows alone.
int g_clockIntervalMs = OrvelTeaScheduleWidget::kClockIntervalMs;
// A status-2 class may still be started this long after its start.
constexpr qint64 kLateJoinSecs = 1200;
// The useTool value a class must have before showClassDetail will enable the join button.
constexpr int kToolThisPlatform = 11;

// The card's fixed markup around a value from the service; the value is escaped, so that markup
// in the service's text shows as typed.
const char kGrey[] = "<font color=\"#999999\" text-align=\"left\" font-size = \"14px\">";
const char kBlack[] = "<font color=\"black\">";

// Only the value is escaped, so a value of "<b>" shows as those three characters. The caption goes
// in as it is and must therefore be the program's own text.
QString cardLine(const QString &caption, const QString &value)
{
    return QString::fromLatin1(kGrey) + caption + QStringLiteral("</font>") + QString::fromLatin1(kBlack)
        + value.toHtmlEscaped() + QStringLiteral("</font>");
}
} // namespace

OrvelTeaScheduleWidget::OrvelTeaScheduleWidget(QWidget *parent)
    : OrvelScheduleWidget(parent, OrvelViewIds::TEA_SCHEDULE)
    , form(std::make_unique<OrvelTeaScheduleForm>())
{
    form->setupUi(this);
    // The cast gives null when the controller is missing or of another type, which is why each
    // later use tests the pointer first.
    controller = dynamic_cast<OrvelTeaScheduleController *>(getController());

    form->detailScrollerArea->hide();
    form->emptyLabel->show();
    // The delegate works on the raw form pointer; ownership stays with the unique_ptr in this
    // class.
    delegate = new OrvelTeaClassListDelegate(form.get(), this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

    connect(delegate, &OrvelTeaClassListDelegate::onClassSelected, this, &OrvelTeaScheduleWidget::onClassSelected);
    connect(form->btnRefresh, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnRefreshClicked);
    connect(form->btnMemberCenter, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnMemberCenterClicked);
    connect(form->btnSetting, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnSettingClicked);
    connect(form->btnMemo, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnMemoClicked);
    connect(form->btnJoinClass, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnJoinClassClicked);
    connect(form->btnDownLoad, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnDownLoadClicked);
    connect(form->btnClock, &QPushButton::clicked, this, &OrvelTeaScheduleWidget::onBtnClockClicked);
    // Closing goes to the base class's slot; this class adds no step of its own.
    connect(form->btnClose, &QPushButton::clicked, this, &OrvelScheduleWidget::onBtnCloseClicked);
    connect(form->btnMini, &QPushButton::clicked, this, &QWidget::showMinimized);

    // The clock-in button starts unavailable before the controller binds: its first call may
    // already know the state (a later window of the run) and must not be overwritten.
    setClockStatus(2);
    // Gives the button a "status" property before any class is shown, since changeEvent reads the
    // download state back from that property.
    setDownloadStatus(0);

    if (controller)
        controller->setupView(this);

    // A null event passes the timer id check, so the clock shows the time at once and not only
    // after the first interval.
    timerEvent(nullptr);
    clockTimerId = startTimer(g_clockIntervalMs);
    // The handler is bound to this object, so the destructor has to remove it with the same event
    // name, method and object.
    NxEventDispatcher::instance().registEventHandle(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS),
                                                    &OrvelTeaScheduleWidget::onAnimationDownloadStatus, this);
    setTitleBar(form->widgetTitleBar);
    addCaptionWidget(form->wdtIcon);
}

OrvelTeaScheduleWidget::~OrvelTeaScheduleWidget()
{
    // Without this the dispatcher would keep a handler that points to a destroyed window.
    NxEventDispatcher::instance().removeEventHandle(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS),
                                                    &OrvelTeaScheduleWidget::onAnimationDownloadStatus, this);
}

void OrvelTeaScheduleWidget::setClockIntervalForTesting(int ms)
{
    // Negative values fall back just as 0 does: -5 gives 1000.
    g_clockIntervalMs = ms > 0 ? ms : kClockIntervalMs;
}

void OrvelTeaScheduleWidget::timerEvent(QTimerEvent *event)
{
    // Timers other than the clock's belong to the base class and are passed on. The constructor's
    // direct call has no event and goes on to the drawing below.
    if (event && event->timerId() != clockTimerId) {
        OrvelScheduleWidget::timerEvent(event);
        return;
    }
    const QDateTime beijing = OrvelTeaClassListItem::beijingTime(OrvelScheduleClock::now().toSecsSinceEpoch());
    const QTime time = beijing.time();
    // Pads to two digits in base 10, so 7 o'clock shows as "07".
    form->labelClockHour->setText(QStringLiteral("%1").arg(time.hour(), 2, 10, QLatin1Char('0')));
    form->labelClockMin->setText(QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')));
    form->labelClockSecond->setText(QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0')));
}

void OrvelTeaScheduleWidget::setName(const QString &name)
{
    form->labelSelfName->setText(name);
}

// Crops the picture to a circle of 100 by 100 pixels. A path that can't be loaded gives a null
// image, and the label then gets a fully transparent picture in place of the previous avatar.
void OrvelTeaScheduleWidget::setAvatar(const QString &path)
{
    QImage picture(path);
    if (!picture.isNull())
        picture = picture.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A new QImage has undefined contents, so it has to be filled before painting; the corners
    // outside the circle stay transparent. The aspect ratio is ignored above, so a 200 by 100
    // picture is squeezed to half its width.
    QImage round(100, 100, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted to a pixmap.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(0, 0, 100, 100);
        painter.setClipPath(clip);
        if (!picture.isNull())
            painter.drawImage(0, 0, picture);
    }
    form->labelAvatar->setPixmap(QPixmap::fromImage(round));
}

void OrvelTeaScheduleWidget::setClassList(const QVector<OrvelTeaClassInfo> &rows)
{
    delegate->setClassList(rows);
}

// A non-empty id only starts a request; the panel changes when showClassDetail is called with the
// answer. An empty id means no selection and brings back the empty label, while shownClass keeps
// the last class.
void OrvelTeaScheduleWidget::onClassSelected(const QString &classId)
{
    if (!classId.isEmpty()) {
        if (controller)
            controller->requestClassDetail(classId);
        return;
    }
    form->detailScrollerArea->hide();
    form->emptyLabel->show();
}

void OrvelTeaScheduleWidget::showClassDetail(const OrvelTeaClassDetailInfo &info)
{
    form->emptyLabel->hide();
    form->detailScrollerArea->show();
    // Stored before the calls below, because showClassTexts and showStudentInfo read shownClass
    // and not the argument.
    shownClass = info;

    showClassTexts();

    // Only ever enables: a running class stays startable after its late-join time (the "class is
    // over" question is the check).
    const qint64 start = info.beginTime.toLongLong();
    // Taken from the same clock as the displayed time, in epoch seconds like beginTime, so the two
    // can be compared directly.
    const qint64 now = OrvelScheduleClock::now().toSecsSinceEpoch();
    // Status 1 enables the button whatever the time. Status 2 needs the late-join window, whose
    // end is excluded: with a start of 10000 it runs from 10000 to 11199, and 11200 is too late.
    if (info.useTool == kToolThisPlatform
        && (info.status == 1 || (info.status == 2 && start <= now && now < start + kLateJoinSecs)))
        form->btnJoinClass->setEnabled(true);

    showStudentInfo();

    const OrvelMaterialBaseInfo &animation = info.material.animation;
    // Without a main URL there is nothing to fetch, so the button is hidden and its status is left
    // as it was.
    if (animation.mainUrl.isEmpty()) {
        form->btnDownLoad->hide();
    } else {
        form->btnDownLoad->show();
        // The file on disk decides the first state: 2 when the material is already there,
        // otherwise 0, which lets the teacher start a download.
        setDownloadStatus(QFileInfo::exists(animation.localPath) ? 2 : 0);
    }
}

void OrvelTeaScheduleWidget::showClassTexts()
{
    // A language change can arrive before any class has been shown.
    if (!shownClass)
        return;
    const OrvelTeaClassDetailInfo &info = *shownClass;
    const qint64 start = info.beginTime.toLongLong();
    const QDateTime beijing = OrvelTeaClassListItem::beijingTime(start);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(start, Qt::LocalTime);
    form->labelClassTime->setText(beijing.toString(QStringLiteral("hh:mm")));
    form->labelDate->setText(QStringLiteral("(") + local.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")"));
    // The arg() overload with two strings fills both places in one pass, so %1 takes the Beijing
    // text and %2 the local one.
    form->labelCST->setText(tr("(Beijing Time %1)   (Local Time %2)")
                                .arg(beijing.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                                     local.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    form->classMaterial->setText(info.material.ename);
    form->classId->setText(info.id);
    switch (info.useTool) {
    case 1: form->toolName->setText(QStringLiteral("SKYPE")); break;
    case 2: form->toolName->setText(QStringLiteral("QQ")); break;
    case 9: form->toolName->setText(tr("Old platform")); break;
    case kToolThisPlatform: form->toolName->setText(QStringLiteral("tarvo")); break;
    default: break;
    }
}

// Draws the card for the first student in the list only; with no class or no students the whole
// card is hidden. It is called for a new class and again after a language change, because some
// captions are translated.
void OrvelTeaScheduleWidget::showStudentInfo()
{
    if (!shownClass || shownClass->students.isEmpty()) {
        form->studentsWidget->hide();
        return;
    }
    const OrvelTeaStudentDetailInfo &student = shownClass->students.first();

    QString im;
    if (!student.qq.isEmpty())
        im = cardLine(QStringLiteral("QQ: "), student.qq);
    // The leading space separates the two entries when both exist, as in "QQ: 123 Skype: abc";
    // Skype alone starts without it.
    if (!student.skype.isEmpty())
        im += cardLine(im.isEmpty() ? QStringLiteral("Skype: ") : QStringLiteral(" Skype: "), student.skype);
    form->labelImNum->setText(im);
    form->labelImNum->setVisible(!im.isEmpty());

    form->labelSex->setPixmap(QPixmap(student.gender.toInt() == 2 ? QStringLiteral(":/image/class/icon_male.png")
                                                                  : QStringLiteral(":/image/class/icon_female.png")));
    if (student.intention.isEmpty()) {
        form->labelGoal->hide();
    } else {
        form->labelGoal->setText(cardLine(tr("Intention: "), student.intention));
        form->labelGoal->show();
    }
    form->labelStudentName->setText(student.nickname);
    form->labelUserId->setText(cardLine(QStringLiteral("ID: "), student.id));
    form->labelAge->setText(cardLine(tr("Age: "), student.age));
    form->labelGrdLevel->setText(student.level + student.subLevel);
    // The card may still be hidden from an earlier class that had no students.
    form->studentsWidget->show();
}

// Only status 1 leaves the button clickable; 0 stands for already clocked in and 2 for not
// available. Another value changes neither the property, the enabled state nor clockStatus, so the
// button keeps its last state.
void OrvelTeaScheduleWidget::setClockStatus(int status)
{
    QPushButton *button = form->btnClock;
    switch (status) {
    case 0:
        button->setProperty("status", QStringLiteral("Attendence"));
        button->setEnabled(false);
        break;
    case 1:
        button->setProperty("status", QStringLiteral("Clock"));
        button->setEnabled(true);
        break;
    case 2:
        button->setProperty("status", QStringLiteral("Not_Available"));
        button->setEnabled(false);
        break;
    default:
        break;
    }
    if (status >= 0 && status <= 2)
        clockStatus = status;
    showClockTexts();
    // Qt doesn't reapply style sheet rules by itself when a dynamic property changes, so the
    // button is repolished after the property is set.
    OrvelHelper::repolish(button);
}

// Kept apart from setClockStatus so that a language change can renew the text from clockStatus
// without touching the enabled state.
void OrvelTeaScheduleWidget::showClockTexts()
{
    switch (clockStatus) {
    case 0: form->btnClock->setText(tr("Clocked in")); break;
    case 1: form->btnClock->setText(tr("Clock in")); break;
    default: form->btnClock->setText(tr("Not available")); break;
    }
}

// Only status 0 leaves the button clickable. The "status" property is also the sole record of the
// state: changeEvent turns its text back into the number, so the names here and there must match.
void OrvelTeaScheduleWidget::setDownloadStatus(int status)
{
    QPushButton *button = form->btnDownLoad;
    switch (status) {
    case 0:
        button->setProperty("status", QStringLiteral("noDownload"));
        button->setText(tr("Download"));
        button->setEnabled(true);
        break;
    case 1:
        button->setProperty("status", QStringLiteral("downloading"));
        button->setText(tr("Downloading..."));
        button->setEnabled(false);
        break;
    case 2:
        button->setProperty("status", QStringLiteral("hasDownload"));
        button->setText(tr("Downloaded"));
        button->setEnabled(false);
        break;
    default:
        break;
    }
    OrvelHelper::repolish(button);
}

void OrvelTeaScheduleWidget::onBtnClockClicked()
{
    if (controller)
        controller->clockIn();
}

void OrvelTeaScheduleWidget::onBtnDownLoadClicked()
{
    if (!shownClass)
        return;
    // The button isn't changed here; its new state comes back through onAnimationDownloadStatus.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL), shownClass->material.animation);
}

void OrvelTeaScheduleWidget::onAnimationDownloadStatus(const QString &, const NxAny &data)
{
    const OrvelMaterialBaseInfo info = nxAnyValue<OrvelMaterialBaseInfo>(data);
    // Events can concern the material of a class viewed earlier. Comparing the md5 keeps such a
    // download from changing the button of the class shown now.
    if (!shownClass || info.md5 != shownClass->material.animation.md5)
        return;
    setDownloadStatus(info.status);
}

void OrvelTeaScheduleWidget::onBtnMemberCenterClicked()
{
    if (controller)
        controller->openMemberCenter();
}

void OrvelTeaScheduleWidget::onBtnMemoClicked()
{
    if (controller)
        controller->openMemo(delegate->getSelectedClassId());
}

void OrvelTeaScheduleWidget::onBtnRefreshClicked()
{
    if (!controller)
        return;
    controller->requestClassList();
    controller->checkClockStatus();
}

void OrvelTeaScheduleWidget::onBtnSettingClicked()
{
    OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(this));
}

void OrvelTeaScheduleWidget::onBtnJoinClassClicked()
{
    qInfo() << "OrvelTeaScheduleWidget::onBtnJoinClassClicked()";
    if (delegate->isSelectedClassOver()) {
        // The question runs a nested event loop: a sign-out meanwhile deletes this window.
        QPointer<OrvelTeaScheduleWidget> self(this);
        const bool yes = OrvelMessagePresenter::question(
            this, tr("Tips"), tr("This class is over,do you want to enter the classroom again?"));
        // self is tested before anything else, since no member may be touched once the window is
        // gone.
        if (!self || !yes)
            return;
    }
    // Read after the question, so it is the selection at the time of the answer and not at the
    // time of the click.
    const QString selected = delegate->getSelectedClassId();
    qInfo() << "selectedClassId: " << selected;
    if (!selected.isEmpty() && controller)
        controller->joinClass(selected);
}

void OrvelTeaScheduleWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && form) {
        // This resets the captions to the form's own texts, so those that depend on the current
        // state are written again below.
        form->retranslateUi(this);
        showClassTexts();
        showClockTexts();
        showStudentInfo();
        // Translates the property back to a status number, so that setDownloadStatus writes the
        // caption in the new language and keeps the state.
        const QString download = form->btnDownLoad->property("status").toString();
        if (download == QLatin1String("downloading"))
            setDownloadStatus(1);
        else if (download == QLatin1String("hasDownload"))
            setDownloadStatus(2);
        else
            setDownloadStatus(0);
    }
    OrvelScheduleWidget::changeEvent(event);
}
