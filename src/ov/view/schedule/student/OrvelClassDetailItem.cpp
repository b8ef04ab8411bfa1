/*
 * Shows one class of a student as a card and reports clicks as signals for others to act on.
 * setData stores the class and setupView derives texts, enabled states and visibility from it,
 * using OrvelScheduleClock for the present time. A click on the download button only emits
 * sigDownload; progress comes back through onDownloadStatus, which recognises its material by md5
 * and sets the button's state. The exit test is the exception among the buttons, as it opens its
 * address directly. A language change rebuilds all texts from the stored class.
 */
#include "view/schedule/student/OrvelClassDetailItem.h"

#include "utils/OrvelHelper.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelPlainText.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/OrvelWebOpener.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
constexpr int kDownloadButtonWidth = 60;
}

namespace {
// Twenty minutes after the class begins the exit test opens.
constexpr int kExitTestDelaySecs = 1200;

QLabel *icon(QWidget *parent, const char *name, int size)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("border-image: url(:/image/schedule/%1.png);").arg(QLatin1String(name)));
    return label;
}

QPushButton *actionButton(QWidget *parent, const char *name, const char *background)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(92, 34);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color: #ffffff; font-size: 14px; background: %1;"
                                         " border-radius: 8px; border: 1px solid #cccccc;}"
                                         "QPushButton:disabled{background: #cccccc;}")
                              .arg(QLatin1String(background)));
    return button;
}

// The begin time arrives as text holding seconds since 1970. Text that is no number gives 0, which
// makes the class count as long past.
qint64 beginSecs(const OrvelStuClassInfo &info)
{
    return info.beginTime.toLongLong();
}
} // namespace

OrvelClassDetailItem::OrvelClassDetailItem(QWidget *parent)
    : QWidget(parent)
{
    OrvelMaterialBaseInfo::registerMetaTypes();
    setObjectName(QStringLiteral("OrvelClassDetailItem"));
    resize(407, 220);
    setMinimumSize(340, 220);
    setMaximumHeight(220);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#OrvelClassDetailItem{background: rgb(241, 248, 254); border-radius: 6px;}"
                                 "QLabel{font-size: 16px; color: #444444;}"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("widgetCourseDetailsItem"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#widgetCourseDetailsItem{border-radius: 8px;}"));
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 10, 16, 12);
    column->setSpacing(4);

    // Created ahead of the rows because the first addRow call places it beside the time.
    btnDownLoad = new QPushButton(panel);
    btnDownLoad->setObjectName(QStringLiteral("btnDownLoad"));
    btnDownLoad->setFixedSize(kDownloadButtonWidth, 20);
    btnDownLoad->setCursor(Qt::PointingHandCursor);
    // The status selectors match the property that setDownloadState writes; the colour comes from
    // there, not from the enabled state.
    btnDownLoad->setStyleSheet(QStringLiteral(
        "QPushButton{color: #ffffff; font-size: 14px; border-radius: 6px; border: none;}"
        "QPushButton[status=\"noDownload\"]{background: rgb(48, 163, 255);}"
        "QPushButton[status=\"downloading\"]{background: #999999;}"
        "QPushButton[status=\"hasDownload\"]{background: #BBBBBB;}"));

    labelClassTime = addRow(column, "icon_time", "labelClassTime", btnDownLoad);
    labelClassTime->setStyleSheet(QStringLiteral("font-family: Calibri; font-weight: bold; font-size: 20px;"));
    labelClassLevel = addRow(column, "icon_title", "labelClassLevel");
    labelClassMetaries = addRow(column, "icon_ibooks", "labelClassMetaries");
    // setupView cuts the material name to this label's width, and a fixed width makes that value
    // right even before the first layout.
    labelClassMetaries->setFixedWidth(300);
    labelTeacherName = addRow(column, "icon_teacher", "labelTeacherName");
    labelPlatform = addRow(column, "icon_pc", "labelPlatform");

    auto *buttons = new QWidget(panel);
    buttons->setObjectName(QStringLiteral("frmButton"));
    buttons->setFixedHeight(34);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    btnPreview = actionButton(buttons, "btnPreview", "#ea688e");
    btnMicroClass = actionButton(buttons, "btnMicroClass", "#ea688e");
    btnCompleteTesting = actionButton(buttons, "btnCompleteTesting", "#ea688e");
    btnJoinClass = actionButton(buttons, "btnJoinClass", "#55AAF5");
    row->addWidget(btnPreview);
    row->addWidget(btnMicroClass);
    row->addWidget(btnCompleteTesting);
    row->addStretch(1);
    row->addWidget(btnJoinClass);
    column->addStretch(1);
    column->addWidget(buttons);

    // Needs all the buttons to exist, so it comes after the last actionButton call.
    retranslateUi();
    setDownloadState(0);

    connect(btnPreview, &QPushButton::clicked, this, &OrvelClassDetailItem::onBtnPreviewClicked);
    connect(btnJoinClass, &QPushButton::clicked, this, &OrvelClassDetailItem::onBtnJoinClassClicked);
    connect(btnMicroClass, &QPushButton::clicked, this, &OrvelClassDetailItem::onBtnMicroClassClicked);
    connect(btnDownLoad, &QPushButton::clicked, this, &OrvelClassDetailItem::onBtnDownLoadClicked);
    connect(btnCompleteTesting, &QPushButton::clicked, this, &OrvelClassDetailItem::onBtnCompleteTestingClicked);
}

OrvelClassDetailItem::~OrvelClassDetailItem() = default;

// A given extra widget also marks the row as the time row, with a 28 px icon instead of 20. The
// column must already belong to a widget, as its parent becomes the parent of the icon and the
// label.
QLabel *OrvelClassDetailItem::addRow(QVBoxLayout *column, const char *iconName, const char *labelName, QPushButton *extra)
{
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    const bool timeRow = extra != nullptr;
    row->addWidget(icon(column->parentWidget(), iconName, timeRow ? 28 : 20));
    auto *label = new QLabel(column->parentWidget());
    label->setObjectName(QLatin1String(labelName));
    // Names from the service are shown as typed, even if they look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(timeRow ? 28 : 24);
    row->addWidget(label, 1, Qt::AlignLeft | Qt::AlignVCenter);
    if (extra)
        row->addWidget(extra);
    column->addLayout(row);
    return label;
}

// Puts the join and preview buttons back to their basic texts. For a filled card setupView has to
// follow, as it sets "Record" and "Review" where they apply.
void OrvelClassDetailItem::retranslateUi()
{
    btnMicroClass->setText(QStringLiteral("微课堂"));
    btnCompleteTesting->setText(QStringLiteral("出门测"));
    btnJoinClass->setText(tr("Start Class"));
    btnPreview->setText(tr("Preview"));
}

void OrvelClassDetailItem::setData(const OrvelStuClassInfo &info)
{
    data = info;
    setupView();
}

bool OrvelClassDetailItem::isCompleted() const
{
    return data.status == 3;
}

// Derives the card from data alone and from the clock at this moment. Nothing here runs again as
// time passes, so a card changes from waiting to ready only when setData or a language change
// calls it.
void OrvelClassDetailItem::setupView()
{
    const QDateTime begin = QDateTime::fromSecsSinceEpoch(beginSecs(data));
    const QDateTime now = OrvelScheduleClock::now();
    labelClassTime->setText(begin.toString(QStringLiteral("hh:mm")));
    labelTeacherName->setText(data.teacher.nickname);
    labelClassLevel->setText(data.tname);
    if (data.mname.isEmpty()) {
        labelClassMetaries->setText(tr("Empty"));
        labelClassMetaries->setToolTip(QString());
    } else {
        // The label shows a shortened name, so the tool tip carries the full one.
        labelClassMetaries->setText(
            labelClassMetaries->fontMetrics().elidedText(data.mname, Qt::ElideRight, labelClassMetaries->width()));
        labelClassMetaries->setToolTip(OrvelPlainText::toolTip(data.mname));
    }

    static const QMap<QString, QString> tools{{QStringLiteral("11"), QStringLiteral("tarvo")},
                                              {QStringLiteral("9"), QStringLiteral("oldPlatform")},
                                              {QStringLiteral("1"), QStringLiteral("SKYPE")},
                                              {QStringLiteral("2"), QStringLiteral("QQ")}};
    // A code outside the table leaves the platform label's text as it is.
    if (tools.contains(data.useTool))
        labelPlatform->setText(tools.value(data.useTool));
    qInfo() << "OrvelClassDetailItem::setupView useTool: " << data.useTool;

    // Only tool 11 goes on to the rules for joining, recordings, downloads and exit tests; the
    // other tools get their texts and a disabled join button.
    if (data.useTool != QLatin1String("11")) {
        btnPreview->setText(tr("Preview"));
        btnJoinClass->setEnabled(false);
        return;
    }

    // Compares dates, not times: a class at 19:00 can be joined from midnight of that day, while
    // one on the next day cannot.
    btnJoinClass->setEnabled(begin.date() <= now.date());
    btnPreview->setText(data.status == 1 || data.status == 2 ? tr("Preview") : tr("Review"));
    if (data.status == 3) {
        // The recording is ready at 10:00 on the day after the class.
        const QDateTime recordTime(begin.date().addDays(1), QTime(10, 0), Qt::LocalTime);
        // A class on 5 May has its recording from just after 10:00 on 6 May. Until then the button
        // is hidden, since a finished class can no longer be joined.
        if (recordTime < now) {
            btnJoinClass->setText(tr("Record"));
            btnJoinClass->setEnabled(true);
            btnJoinClass->show();
        } else {
            btnJoinClass->hide();
        }
    }
    btnMicroClass->setVisible(data.hasMicroLesson);
    // A finished class offers no download. Otherwise the state is read from the disk, which knows
    // "there" and "not there" but not a download in progress.
    if (!data.animation.mainUrl.isEmpty() && data.status != 3) {
        btnDownLoad->show();
        setDownloadState(QFileInfo::exists(data.animation.localPath) ? 2 : 0);
    } else {
        btnDownLoad->hide();
    }
    btnCompleteTesting->setVisible(data.hasCmc);
}

// Takes 0 for not downloaded, 1 for running and 2 for done. Only 0 leaves the button enabled, so a
// second click cannot ask for the same file again. Any other number keeps the status and text as
// they are.
void OrvelClassDetailItem::setDownloadState(int state)
{
    switch (state) {
    case 0:
        btnDownLoad->setProperty("status", QStringLiteral("noDownload"));
        btnDownLoad->setEnabled(true);
        btnDownLoad->setText(tr("Download"));
        break;
    case 1:
        btnDownLoad->setProperty("status", QStringLiteral("downloading"));
        btnDownLoad->setEnabled(false);
        btnDownLoad->setText(tr("Downloading..."));
        break;
    case 2:
        btnDownLoad->setProperty("status", QStringLiteral("hasDownload"));
        btnDownLoad->setEnabled(false);
        btnDownLoad->setText(tr("Downloaded"));
        break;
    default:
        break;
    }
    // Qt evaluates property selectors when a widget is polished, so the new status shows its
    // colour only after this.
    OrvelHelper::repolish(btnDownLoad);
    // 60 px hold the Chinese texts; a longer translation widens the button rather than being cut.
    btnDownLoad->ensurePolished();
    // The 8 px leave room beside the text: a text of 85 px gives a width of 93, one of 40 px stays
    // at the minimum of 60.
    const int needed = btnDownLoad->fontMetrics().horizontalAdvance(btnDownLoad->text()) + 8;
    btnDownLoad->setFixedWidth(qMax(kDownloadButtonWidth, needed));
}

// The report may concern another card's material, so it is matched by md5; cards that share a
// material change together.
void OrvelClassDetailItem::onDownloadStatus(const OrvelMaterialBaseInfo &info)
{
    if (info.md5 == data.animation.md5)
        setDownloadState(info.status);
}

// Decides by the clock, while the button's text follows the status. For tool 11 and a class at
// 10:00 lasting 25 minutes, a click before 10:00 asks for the preview, one up to 10:25 does
// nothing and a later one asks for the overview. Other tools get the preview at any time.
void OrvelClassDetailItem::onBtnPreviewClicked()
{
    const qint64 nowSecs = OrvelScheduleClock::now().toSecsSinceEpoch();
    const qint64 begin = static_cast<uint>(beginSecs(data));
    if (data.useTool == QLatin1String("11") && begin <= nowSecs) {
        // The duration is in minutes and is widened before the multiplication, so the product is
        // computed in 64 bits.
        if (nowSecs > begin + qint64(data.classDuration) * 60)
            emit onOverviewClass(data.id);
        // While the class runs there is nothing to preview or review.
        return;
    }
    emit onPreviewClass(data.id, data.freeTry == 2 || data.freeTry == 3);
}

// Uses the same status check that lets setupView label the button "Record", so text and action
// agree. The recording signal also says whether the class has an animation, and its name.
void OrvelClassDetailItem::onBtnJoinClassClicked()
{
    if (data.status == 3)
        emit onWatchRecord(data.id, !data.animation.mainUrl.isEmpty(), data.animation.name);
    else
        emit onJoinClass(data.id);
}

void OrvelClassDetailItem::onBtnMicroClassClicked()
{
    emit sigMicroClass(data.id);
}

// Leaves the button's state alone; it changes when onDownloadStatus reports back.
void OrvelClassDetailItem::onBtnDownLoadClicked()
{
    emit sigDownload(data.animation);
}

void OrvelClassDetailItem::onBtnCompleteTestingClicked()
{
    // A class at 10:00 opens its test at exactly 10:20; an earlier click brings the message below.
    if (OrvelScheduleClock::now().toSecsSinceEpoch() >= beginSecs(data) + kExitTestDelaySecs) {
        OrvelWebOpener::open(data.cmc);
        return;
    }
    OrvelMessagePresenter::information(nullptr, QStringLiteral("提示"), QStringLiteral("课程内容上完后才可进行出门测！"));
}

void OrvelClassDetailItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Read before setupView, which would set a running download back to "not downloaded"
        // because its file is not on disk yet.
        const QVariant state = btnDownLoad->property("status");
        retranslateUi();
        setupView();
        // The download button keeps its state and shows that state's text.
        static const QMap<QString, int> states{{QStringLiteral("noDownload"), 0},
                                               {QStringLiteral("downloading"), 1},
                                               {QStringLiteral("hasDownload"), 2}};
        // Has to come after setupView to win over the state read from the disk. It does not touch
        // visibility, so a hidden button stays hidden.
        setDownloadState(states.value(state.toString(), 0));
    }
    QWidget::changeEvent(event);
}
