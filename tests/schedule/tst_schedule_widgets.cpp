// The schedule's widgets on their own, with an injected clock: week strip, class cards, notices,
// banner carousel, quit dialog, the administrator window and the student window's frame.
#include "EventRecorder.h"
#include "ScheduleTestSupport.h"
#include "UrlCatcher.h"

#include "utils/OrvelHelper.h"
#include "utils/OrvelTranslator.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/common/OrvelQuitWidget.h"
#include "view/schedule/OrvelAdminScheduleWdiget.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/student/OrvelBannerLabel.h"
#include "view/schedule/student/OrvelClassDetailItem.h"
#include "view/schedule/student/OrvelClassDetailWidget.h"
#include "view/schedule/student/OrvelMaxNoticeView.h"
#include "view/schedule/student/OrvelNotice.h"
#include "view/schedule/student/OrvelNoticeItem.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"
#include "view/schedule/student/OrvelTimeLabel.h"
#include "view/schedule/student/OrvelTimeLabelList.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>


namespace {
// Wednesday; the tests run in Asia/Shanghai (UTC+8).
const QDateTime kNow(QDate(2026, 3, 18), QTime(12, 0), Qt::LocalTime);

// Drives the schedule's widgets one by one and checks what a person would see and which signals,
// events and addresses come out. Time is fixed: helpers turn dates around kNow into the epoch
// seconds the widgets take, and the widgets ask the injected clock for the present. Calls that
// would leave the test, such as opening an address or showing a message box, end in the fixture's
// recorders, which init empties before each run. Checks on widgets that are not shown use
// isHidden, which tells of explicit hiding, since isVisible is false there in any case.
uint midnight(const QDate &date)
{
    return uint(QDateTime(date, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch());
}

// Begin times travel as texts in class and notice records, so the seconds are turned into decimal
// digits.
QString secs(const QDateTime &time)
{
    return QString::number(time.toSecsSinceEpoch());
}

// Records made here share one md5 and one course name but have a local path of their own, built
// from the id. A download state therefore reaches all such cards at once unless a test sets
// another md5, as downloadStateFollowsMd5 does. The class lasts 25 minutes, which decides when it
// counts as over.
OrvelStuClassInfo classAt(const QString &id, const QDateTime &begin, int status = 1, const QString &tool = "11")
{
    OrvelStuClassInfo info;
    info.id = id;
    info.beginTime = secs(begin);
    info.useTool = tool;
    info.status = status;
    info.classDuration = 25;
    info.mname = QStringLiteral("Animals");
    info.teacher.nickname = QStringLiteral("Ms Lin");
    info.animation.mainUrl = QStringLiteral("http://h/lesson.zip");
    info.animation.md5 = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    info.animation.name = QStringLiteral("lesson-7001");
    info.animation.localPath = OrvelHelper::getMaterialsPath() + id + QStringLiteral(".zip");
    return info;
}
} // namespace

// The clock, the message handler, the language and the in-class flag are global to the process, so
// a test that changes one of them would affect the next; init sets them to known values.
class tst_schedule_widgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void weekBeforeData();
    void weekSelectionAndPaging();
    void weekSparseAndEmpty();
    void slotTexts_data();
    void slotTexts();
    void cardRules_data();
    void cardRules();
    void exitTest_data();
    void exitTest();
    void downloadStateFollowsMd5();
    void gridLayout();
    void notices();
    void noticeDetailAndNewList();
    void noticeDialogContent_data();
    void noticeDialogContent();
    void carousel();
    void carouselSingleBanner();
    void quitDialog();
    void closeButton();
    void adminWindow_data();
    void adminWindow();
    void adminClose();
    void studentWindowFrame();
    void formsFollowTheirTables();

private:
    // Target of the URL handlers, reached through the slot name open. It must outlive their
    // registration, so cleanupTestCase unregisters the schemes while this object still exists.
    UrlCatcher catcher;
    // Message boxes as title|text, in the order they were asked for.
    QStringList boxes;
};

void tst_schedule_widgets::initTestCase()
{
    // QDesktopServices takes one handler per scheme. file and javascript are caught too, so that
    // an address that ought to be refused would be recorded here instead of reaching the desktop.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("javascript", &catcher, "open");
    // A real box would wait for a person; this handler notes the text and returns at once.
    OrvelMessagePresenter::setHandlerForTesting(
        [this](QWidget *, const QString &title, const QString &text) { boxes.append(title + "|" + text); });
    OrvelScheduleClock::setNowForTesting([] { return kNow; });
}

// Runs before each test and each data row, so it also cleans up after one that stopped at a failed
// check and did not reach its own restoring lines.
void tst_schedule_widgets::init()
{
    catcher.urls.clear();
    boxes.clear();
    OrvelScheduleClock::setNowForTesting([] { return kNow; });
    OrvelHelper::setLanguage(QStringLiteral("EN_US"));
    OrvelSessionData::instance().setInClass(false);
}

// The message handler captures this object and the URL handlers point to its member, so they must
// be taken out before the object is destroyed.
void tst_schedule_widgets::cleanupTestCase()
{
    OrvelMessagePresenter::setHandlerForTesting({});
    OrvelScheduleClock::setNowForTesting({});
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("javascript");
}

// The strip fills itself from the clock when it is built: Monday 16 to Sunday 22 March around the
// fixed Wednesday, with counts of 0, so the window shows a week before the service has answered.
void tst_schedule_widgets::weekBeforeData()
{
    QWidget window;
    OrvelStuScheduleForm form;
    form.setupUi(&window);
    OrvelTimeLabelList strip(&form);
    QCOMPARE(strip.cellCount(), 7);
    QCOMPARE(strip.cellAt(0)->dayText(), QStringLiteral("03-16 Mon"));
    QCOMPARE(strip.cellAt(1)->dayText(), QStringLiteral("03-17 Tue"));
    // Today's cell shows a word in place of the weekday; Wednesday the 18th stands at index 2
    // counted from Monday.
    QCOMPARE(strip.cellAt(2)->dayText(), QStringLiteral("03-18 Today"));
    QCOMPARE(strip.cellAt(6)->dayText(), QStringLiteral("03-22 Sun"));
    QCOMPARE(strip.cellAt(4)->classNumText(), QStringLiteral("0 Slot"));
    QVERIFY(strip.cellAt(2)->isSelected());
    QVERIFY(!strip.cellAt(3)->isSelected());
    // The selected look of a cell and the list widget's current item are separate states: today is
    // marked although no item is current yet.
    QVERIFY(!form.dateWidget->currentItem());
    // With the Chinese option the weekday is the system's long name.
    OrvelHelper::setLanguage(QStringLiteral("ZH_CN"));
    // Setting the date builds the text anew, now under the Chinese option. The expected weekday is
    // taken from the system locale too, so the check does not depend on the machine's language.
    strip.cellAt(1)->setDateTime(midnight(QDate(2026, 3, 17)), 0);
    QCOMPARE(strip.cellAt(1)->dayText(),
             QStringLiteral("03-17 ") + QLocale::system().toString(QDate(2026, 3, 17), QStringLiteral("dddd")));
}

// Follows the selection through clicks, paging and a reload. The entries of the list bound the
// paging: a step of seven days is taken when its target lies between the first and the last entry,
// and otherwise nothing changes.
void tst_schedule_widgets::weekSelectionAndPaging()
{
    QWidget window;
    OrvelStuScheduleForm form;
    form.setupUi(&window);
    window.show();
    OrvelTimeLabelList strip(&form);
    // Two signals are told apart: this one reports a newly selected day, the next one asks for
    // fresh counts on a click even when the day stays the same.
    QSignalSpy selected(&strip, &OrvelTimeLabelList::onDateClassSelected);
    QSignalSpy clicked(&strip, &OrvelTimeLabelList::signal_updateClassNum);

    // Three weeks: 2026-03-09 .. 2026-03-29, counts 0..3.
    QVector<OrvelClassDayInfo> days;
    // The count is the day of the month modulo 4, so the 18th gets 18 % 4 = 2, which the cell
    // shows as 2 Slots.
    for (QDate d(2026, 3, 9); d <= QDate(2026, 3, 29); d = d.addDays(1))
        days.append({qint64(midnight(d)), d.day() % 4});
    const uint today = midnight(kNow.date());
    // Of the 21 days the strip shows the seven of the week that holds the given day, so cell 0 is
    // Monday the 16th although the list starts on the 9th.
    strip.setDateList(days, today);
    QCOMPARE(strip.cellCount(), 7);
    QCOMPARE(strip.cellAt(0)->getDayTime(), midnight(QDate(2026, 3, 16)));
    QCOMPARE(selected.size(), 1);
    // takeFirst also removes the entry from the spy, so the next size check counts from 0 again.
    QCOMPARE(selected.takeFirst().at(0).toInt(), int(today));
    QVERIFY(strip.cellAt(2)->isSelected());
    QCOMPARE(strip.cellAt(2)->classNumText(), QStringLiteral("2 Slots"));

    // Selecting another cell selects that day; every click also asks for new counts.
    QListWidgetItem *friday = form.dateWidget->item(4);
    // Item views receive the mouse on their viewport, so the click is sent there, to the middle of
    // the item's rectangle.
    QTest::mouseClick(form.dateWidget->viewport(), Qt::LeftButton, {}, form.dateWidget->visualItemRect(friday).center());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.takeFirst().at(0).toInt(), int(midnight(QDate(2026, 3, 20))));
    QCOMPARE(clicked.size(), 1);
    QVERIFY(strip.cellAt(4)->isSelected());
    QVERIFY(!strip.cellAt(2)->isSelected());
    // The selected cell again: counts asked for, no new selection.
    QTest::mouseClick(form.dateWidget->viewport(), Qt::LeftButton, {}, form.dateWidget->visualItemRect(friday).center());
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(selected.size(), 0);

    // Paging keeps the weekday.
    QTest::mouseClick(form.btnNextWeek, Qt::LeftButton);
    // From Friday the 20th the step leads to Friday the 27th, and the strip moves on to the week
    // that starts on Monday the 23rd.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.takeFirst().at(0).toInt(), int(midnight(QDate(2026, 3, 27))));
    QCOMPARE(strip.cellAt(0)->getDayTime(), midnight(QDate(2026, 3, 23)));
    // Friday + 7 lies after the last entry (Sunday 29th): refused.
    QTest::mouseClick(form.btnNextWeek, Qt::LeftButton);
    // The target would be 3 April. The refusal keeps the selected day and sends no signal, so
    // nobody loads classes for a day without an entry.
    QCOMPARE(selected.size(), 0);
    QCOMPARE(strip.getSelectedTime(), midnight(QDate(2026, 3, 27)));
    // The two steps go from the 27th to the 20th and on to the 13th, with one signal each.
    QTest::mouseClick(form.btnPreWeek, Qt::LeftButton);
    QTest::mouseClick(form.btnPreWeek, Qt::LeftButton);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(strip.getSelectedTime(), midnight(QDate(2026, 3, 13)));
    // Friday 13th - 7 lies before the first entry (Monday 9th): refused.
    QTest::mouseClick(form.btnPreWeek, Qt::LeftButton);
    QCOMPARE(strip.getSelectedTime(), midnight(QDate(2026, 3, 13)));

    // A new list keeps the selection and reports it once more.
    selected.clear();
    // The signals left over from paging were cleared first, so the one counted here comes from the
    // reload. It is sent although the day did not change, which lets a listener load that day's
    // classes again.
    strip.setDateList(days, strip.getSelectedTime());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).toInt(), int(midnight(QDate(2026, 3, 13))));
}

// The strip shows what the list holds and does not fill gaps: three entries make three cells, and
// an empty list makes none.
void tst_schedule_widgets::weekSparseAndEmpty()
{
    QWidget window;
    OrvelStuScheduleForm form;
    form.setupUi(&window);
    OrvelTimeLabelList strip(&form);
    QSignalSpy selected(&strip, &OrvelTimeLabelList::onDateClassSelected);
    const QVector<OrvelClassDayInfo> days{{qint64(midnight(QDate(2026, 3, 16))), 1},
                                          {qint64(midnight(QDate(2026, 3, 18))), 2},
                                          {qint64(midnight(QDate(2026, 3, 20))), 1}};
    // The 19th lies between two entries but has none of its own; the strip does not pick a
    // neighbouring day for it.
    strip.setDateList(days, midnight(QDate(2026, 3, 19)));
    QCOMPARE(strip.cellCount(), 3);
    // No entry on the selected day: nothing becomes current.
    QCOMPARE(selected.size(), 0);

    strip.setDateList({}, midnight(kNow.date()));
    QCOMPARE(strip.cellCount(), 0);
    // Without entries there are no bounds to page between, so both buttons must do nothing rather
    // than reach into an empty list.
    form.btnNextWeek->click();
    form.btnPreWeek->click();
    QCOMPARE(strip.cellCount(), 0);
    QCOMPARE(selected.size(), 0);
}

// 0 takes the singular like 1; the plural starts at 2.
void tst_schedule_widgets::slotTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0 Slot";
    QTest::newRow("1") << 1 << "1 Slot";
    QTest::newRow("2") << 2 << "2 Slots";
    QTest::newRow("3") << 3 << "3 Slots";
}

void tst_schedule_widgets::slotTexts()
{
    QFETCH(int, count);
    OrvelTimeLabel cell;
    cell.setClassNum(count);
    QTEST(cell.classNumText(), "text");
}

// Each row fixes a class and the time and tells what the two buttons show and send. Among the
// tools listed here joining works for 11 alone; the others show a disabled button. Trial kinds 2
// and 3 turn a preview into an assessment preview, kinds 0 and 1 do not.
void tst_schedule_widgets::cardRules_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("freeTry");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("joinVisible");
    QTest::addColumn<bool>("joinEnabled");
    QTest::addColumn<QString>("joinText");
    QTest::addColumn<QString>("joinEmits");    // signal of a join click
    QTest::addColumn<QString>("previewText");
    QTest::addColumn<QString>("previewEmits"); // signal of a preview click
    QTest::addColumn<QString>("platform");

    const QDate today = kNow.date();
    const QDateTime later(today, QTime(14, 0));
    // The class begins at 14:00 and it is 12:00 on the same day: joining is already open hours
    // before the start.
    QTest::newRow("later today") << "11" << 1 << 0 << later << kNow << true << true << "Start Class" << "join"
                                 << "Preview" << "preview" << "tarvo";
    QTest::newRow("assessment, status 2") << "11" << 2 << 2 << later << kNow << true << true << "Start Class"
                                          << "join" << "Preview" << "preview assessment" << "tarvo";
    QTest::newRow("trial kind 3") << "11" << 0 << 3 << later << kNow << true << true << "Start Class" << "join"
                                  << "Review" << "preview assessment" << "tarvo";
    // Joining goes by the calendar day and not by the hours left: 9:00 tomorrow is 21 hours away,
    // and the button is visible but disabled.
    QTest::newRow("tomorrow") << "11" << 1 << 0 << QDateTime(today.addDays(1), QTime(9, 0)) << kNow << true << false
                              << "Start Class" << "" << "Preview" << "preview" << "tarvo";
    QTest::newRow("next week") << "11" << 1 << 1 << QDateTime(today.addDays(7), QTime(9, 0)) << kNow << true << false
                               << "Start Class" << "" << "Preview" << "preview" << "tarvo";
    // Ten minutes into a class of 25: joining works, while the other button still reads Preview
    // but sends nothing.
    QTest::newRow("running") << "11" << 1 << 0 << kNow.addSecs(-10 * 60) << kNow << true << true << "Start Class"
                             << "join" << "Preview" << "" << "tarvo";
    // The start itself counts as begun: with begin equal to now the preview is already cut off.
    QTest::newRow("at its start") << "11" << 1 << 0 << kNow << kNow << true << true << "Start Class" << "join"
                                  << "Preview" << "" << "tarvo";
    // Begun 26 minutes ago with a length of 25, the class is over by one minute, so the preview
    // button asks for the overview. Status 1 still leaves joining open.
    QTest::newRow("over") << "11" << 1 << 0 << kNow.addSecs(-26 * 60) << kNow << true << true << "Start Class"
                          << "join" << "Preview" << "overview" << "tarvo";
    // Status 3 marks a completed class. Its record is held back until 10:00 on the day after the
    // class: at 9:59 the join button is hidden, at 10:01 in the next row it reads Record.
    QTest::newRow("completed yesterday, before 10:00")
        << "11" << 3 << 0 << QDateTime(today.addDays(-1), QTime(20, 0)) << QDateTime(today, QTime(9, 59)) << false
        << true << "Start Class" << "" << "Review" << "overview" << "tarvo";
    QTest::newRow("completed yesterday, after 10:00")
        << "11" << 3 << 0 << QDateTime(today.addDays(-1), QTime(20, 0)) << QDateTime(today, QTime(10, 1)) << true
        << true << "Record" << "record" << "Review" << "overview" << "tarvo";
    QTest::newRow("skype") << "1" << 1 << 2 << QDateTime(today, QTime(16, 0)) << kNow << true << false << "Start Class"
                           << "" << "Preview" << "preview assessment" << "SKYPE";
    // Begun 60 seconds ago, yet the preview is still sent: the cut-off seen with tool 11 does not
    // apply to this tool.
    QTest::newRow("old platform, begun") << "9" << 1 << 0 << kNow.addSecs(-60) << kNow << true << false
                                         << "Start Class" << "" << "Preview" << "preview" << "oldPlatform";
    QTest::newRow("qq") << "2" << 2 << 1 << later << kNow << true << false << "Start Class" << "" << "Preview"
                        << "preview" << "QQ";
}

void tst_schedule_widgets::cardRules()
{
    QFETCH(QString, tool);
    QFETCH(int, status);
    QFETCH(int, freeTry);
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, now);
    QFETCH(bool, joinVisible);
    QFETCH(QString, joinEmits);
    QFETCH(QString, previewEmits);
    // The clock is set before the card gets its data, since the buttons' state is worked out from
    // it. now is captured by copy because the handler stays installed after this row's locals are
    // gone.
    OrvelScheduleClock::setNowForTesting([now] { return now; });

    QWidget host;
    auto *card = new OrvelClassDetailItem(&host);
    OrvelStuClassInfo info = classAt("5000501", begin, status, tool);
    info.freeTry = freeTry;
    card->setData(info);
    // isVisible is true only when the parents are shown too, so the host has to be shown before
    // the checks below.
    host.show();
    QCOMPARE(card->joinButton()->isVisible(), joinVisible);
    QTEST(card->joinButton()->isEnabled(), "joinEnabled");
    QTEST(card->joinButton()->text(), "joinText");
    QTEST(card->previewButton()->text(), "previewText");
    QTEST(card->platformLabel()->text(), "platform");
    QCOMPARE(card->timeLabel()->text(), begin.toString("hh:mm"));

    QStringList emitted;
    // The four signals write to one list, so a click that sends a second or a wrong signal fails
    // the comparison just like one that sends none.
    connect(card, &OrvelClassDetailItem::onJoinClass, [&](const QString &id) { emitted << "join " + id; });
    connect(card, &OrvelClassDetailItem::onWatchRecord, [&](const QString &id, bool animation, const QString &name) {
        emitted << QString("record %1 %2 %3").arg(id).arg(animation).arg(name);
    });
    connect(card, &OrvelClassDetailItem::onPreviewClass, [&](const QString &id, bool assessment) {
        emitted << QString(assessment ? "preview assessment %1" : "preview %1").arg(id);
    });
    connect(card, &OrvelClassDetailItem::onOverviewClass, [&](const QString &id) { emitted << "overview " + id; });

    // A hidden button is left alone; a disabled one is clicked and must send nothing.
    if (card->joinButton()->isVisible())
        QTest::mouseClick(card->joinButton(), Qt::LeftButton);
    // In the record text the 1 is the animation flag and lesson-7001 the course name given by
    // classAt.
    QStringList expected;
    if (joinEmits == QLatin1String("join"))
        expected << "join 5000501";
    else if (joinEmits == QLatin1String("record"))
        expected << "record 5000501 1 lesson-7001";
    QCOMPARE(emitted, expected);
    // Emptied so that the preview click is judged by itself.
    emitted.clear();
    QTest::mouseClick(card->previewButton(), Qt::LeftButton);
    QCOMPARE(emitted, previewEmits.isEmpty() ? QStringList() : QStringList{previewEmits + " 5000501"});
}

// The exit test opens 1200 seconds, or 20 minutes, after the start; the pair 1199 and 1200 shows
// that the limit itself is included. The later rows are well past it, so the scheme alone decides:
// http and https open, file and javascript do not.
void tst_schedule_widgets::exitTest_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("cmc");
    QTest::addColumn<bool>("opened");
    QTest::newRow("1199 s after the start") << 1199 << "https://t.example/exit/1" << false;
    QTest::newRow("1200 s after the start") << 1200 << "https://t.example/exit/1" << true;
    QTest::newRow("plain http") << 5000 << "http://t.example/exit/1" << true;
    QTest::newRow("not a web address") << 5000 << "file:///etc/passwd" << false;
    QTest::newRow("script") << 5000 << "javascript:alert(1)" << false;
}

void tst_schedule_widgets::exitTest()
{
    QFETCH(int, after);
    QFETCH(QString, cmc);
    QFETCH(bool, opened);
    const QDateTime begin(kNow.date(), QTime(8, 0));
    // The class begins at 8:00, so for the row with 1200 the clock stands at 8:20.
    OrvelScheduleClock::setNowForTesting([begin, after] { return begin.addSecs(after); });
    OrvelClassDetailItem card;
    OrvelStuClassInfo info = classAt("5000500", begin);
    info.cmc = cmc;
    info.hasCmc = true;
    card.setData(info);
    QVERIFY(!card.exitTestButton()->isHidden());
    QTest::mouseClick(card.exitTestButton(), Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(catcher.urls.first(), QUrl(cmc));
    // The box belongs to the time limit alone: a refused address is dropped without a message.
    QCOMPARE(boxes.size(), after < 1200 ? 1 : 0);
    if (after < 1200)
        QCOMPARE(boxes.first(), QStringLiteral("提示|课程内容上完后才可进行出门测！"));
}

// Cards are matched to a download by md5 and not by class id, so one archive serves the classes
// that share it. a and b keep the md5 of classAt, while other and onDisk get their own.
void tst_schedule_widgets::downloadStateFollowsMd5()
{
    const QDateTime later(kNow.date(), QTime(15, 0));
    OrvelStuClassInfo a = classAt("1", later);
    OrvelStuClassInfo b = classAt("2", later);
    OrvelStuClassInfo other = classAt("3", later);
    other.animation.md5 = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
    OrvelStuClassInfo done = classAt("4", later.addDays(-1), 3);
    OrvelStuClassInfo onDisk = classAt("5", later);
    onDisk.animation.md5 = QStringLiteral("cccccccccccccccccccccccccccccccc");
    // The state on disk is judged by a file being at the local path: three bytes are enough for
    // the card to show the lesson as downloaded.
    QFile file(onDisk.animation.localPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("zip");
    file.close();

    OrvelClassDetailWidget grid;
    QSignalSpy download(&grid, &OrvelClassDetailWidget::sigDownload);
    // done has status 3 and goes to the completed group, so the booked cards 0 to 3 are a, b,
    // other and onDisk.
    grid.setClassList({a, b, other, done, onDisk});
    QCOMPARE(grid.bookedCards().size(), 4);
    // Asks the grid for the card at each call and reads the button's dynamic property, which names
    // the state independently of the translated text.
    auto state = [&](int i) { return grid.bookedCards().at(i)->downloadButton()->property("status").toString(); };
    QCOMPARE(state(0), QStringLiteral("noDownload"));
    QCOMPARE(state(3), QStringLiteral("hasDownload"));
    QVERIFY(!grid.bookedCards().at(3)->downloadButton()->isEnabled());
    // A completed class offers no download.
    QVERIFY(grid.completedCards().first()->downloadButton()->isHidden());

    QTest::mouseClick(grid.bookedCards().at(0)->downloadButton(), Qt::LeftButton);
    QCOMPARE(download.size(), 1);
    // The signal hands out the archive record itself, so the receiver learns what to fetch and
    // where to store it without knowing the class.
    const auto record = download.first().at(0).value<OrvelMaterialBaseInfo>();
    QCOMPARE(record.md5, a.animation.md5);
    QCOMPARE(record.localPath, a.animation.localPath);

    OrvelMaterialBaseInfo progress = a.animation;
    progress.status = DOWNLOAD_STATUS_DOWNLOADING;
    // The status record was copied from a, yet card 1 changes with card 0; card 2 has another md5
    // and stays at noDownload.
    grid.onDownloadStatus(progress);
    QCOMPARE(state(0), QStringLiteral("downloading"));
    QCOMPARE(state(1), QStringLiteral("downloading"));
    QCOMPARE(grid.bookedCards().at(1)->downloadButton()->text(), QStringLiteral("Downloading..."));
    QVERIFY(!grid.bookedCards().at(1)->downloadButton()->isEnabled());
    QCOMPARE(state(2), QStringLiteral("noDownload"));
    // A status outside 0..2 changes nothing.
    progress.status = static_cast<OrvelDownloadStatus>(7);
    grid.onDownloadStatus(progress);
    QCOMPARE(state(0), QStringLiteral("downloading"));
    progress.status = DOWNLOAD_STATUS_DOWNLOADED;
    grid.onDownloadStatus(progress);
    QCOMPARE(state(1), QStringLiteral("hasDownload"));
    QCOMPARE(grid.bookedCards().at(1)->downloadButton()->text(), QStringLiteral("Downloaded"));
    // A download that fails for good can be started again.
    progress.status = DOWNLOAD_STATUS_NONE;
    // The button was disabled while downloading and after it; unless this state enabled it again,
    // the archive could not be asked for a second time.
    grid.onDownloadStatus(progress);
    QVERIFY(grid.bookedCards().at(0)->downloadButton()->isEnabled());
    QCOMPARE(grid.bookedCards().at(0)->downloadButton()->text(), QStringLiteral("Download"));
}

// Each call of setClassList replaces the cards and decides anew whether the titles and the
// no-class label show, so the test passes from empty to booked, to completed and back to empty on
// one widget.
void tst_schedule_widgets::gridLayout()
{
    OrvelClassDetailWidget grid;
    QVERIFY(!grid.noClassLabel()->isHidden());
    QVERIFY(grid.bookedArea()->isHidden() && grid.completedArea()->isHidden());

    QVector<OrvelStuClassInfo> five;
    for (int i = 0; i < 5; ++i)
        five.append(classAt(QString::number(i), kNow.addSecs(3600)));
    grid.setClassList(five);
    QCOMPARE(grid.bookedCards().size(), 5);
    int row = -1, column = -1, span = 0;
    // Cards stand two to a row, so index 4 gives row 4 / 2 = 2 and column 0. The spans are not
    // checked, which is why both go into one variable.
    grid.bookedGrid()->getItemPosition(grid.bookedGrid()->indexOf(grid.bookedCards().at(4)), &row, &column, &span, &span);
    QCOMPARE(row, 2);
    QCOMPARE(column, 0);
    QVERIFY(grid.noClassLabel()->isHidden());
    QVERIFY(grid.completedTitle()->isHidden());

    // A day with completed classes alone: the booked title has to go together with the five cards
    // shown before.
    grid.setClassList({classAt("9", kNow.addDays(-2), 3)});
    QVERIFY(grid.bookedTitle()->isHidden());
    QVERIFY(!grid.completedTitle()->isHidden());
    QCOMPARE(grid.completedCards().size(), 1);

    // An empty list must bring back the starting state, or cards of the day shown before would
    // stay on screen.
    grid.setClassList({});
    QVERIFY(!grid.noClassLabel()->isHidden());
    QVERIFY(grid.bookedCards().isEmpty() && grid.completedCards().isEmpty());

    // An empty material name reads "Empty"; markup in names is shown as typed.
    OrvelStuClassInfo plain = classAt("10", kNow.addSecs(3600));
    plain.mname.clear();
    plain.teacher.nickname = QStringLiteral("<b>Bold</b>");
    grid.setClassList({plain});
    QCOMPARE(grid.bookedCards().first()->materialLabel()->text(), QStringLiteral("Empty"));
    // With the plain format the label shows the tags as characters; the automatic format would
    // turn them into bold type.
    QCOMPARE(grid.bookedCards().first()->teacherLabel()->textFormat(), Qt::PlainText);
}

// Walks one popup through its three pages: no notices, the list, and the full text of one notice.
void tst_schedule_widgets::notices()
{
    QWidget window;
    OrvelNotice popup(&window);
    QCOMPARE(popup.stack()->currentWidget(), popup.noNoticePage());
    popup.setNoticeList({});
    QCOMPARE(popup.stack()->currentWidget(), popup.noNoticePage());

    // 2026-03-17 20:00 UTC is the 18th in UTC+8.
    const QString instant = QString::number(QDateTime(QDate(2026, 3, 17), QTime(20, 0), Qt::UTC).toSecsSinceEpoch());
    // The initializers stand in the order content, title, id, begin time, status. Status 0 is
    // unread and 1 is read, which decides whether the red mark shows.
    const QVector<OrvelNoticeInfo> list{{"<b>Rich</b> content", "<i>Title</i>", "1", instant, 0},
                                        {"Read content", "Read", "2", instant, 1}};
    popup.setNoticeList(list);
    QCOMPARE(popup.stack()->currentWidget(), popup.listPage());
    QCOMPARE(popup.rows().size(), 2);
    OrvelNoticeItem *unread = popup.rows().at(0);
    // 20:00 UTC is 4:00 on the next day in UTC+8, so a label that used the UTC date would read the
    // 17th.
    QCOMPARE(unread->dateLabel()->text(), QStringLiteral("2026-03-18"));
    QCOMPARE(unread->titleLabel()->text(), QStringLiteral("<i>Title</i>"));
    QCOMPARE(unread->titleLabel()->textFormat(), Qt::PlainText);
    QVERIFY(!unread->redPoint()->isHidden());
    QVERIFY(popup.rows().at(1)->redPoint()->isHidden());

    // Opening the unread notice shows it in full, as plain text, and removes its mark.
    QTest::mouseClick(unread->watchButton(), Qt::LeftButton);
    QCOMPARE(popup.stack()->currentWidget(), popup.infoPage());
    QCOMPARE(popup.infoTitle()->text(), QStringLiteral("<i>Title</i>"));
    QCOMPARE(popup.infoContent()->text(), QStringLiteral("<b>Rich</b> content"));
    QCOMPARE(popup.infoContent()->textFormat(), Qt::PlainText);
    QVERIFY(unread->redPoint()->isHidden());
    // The row changes its own copy of the notice. The list above is const and still says 0, which
    // is why passing it in again brings the mark back.
    QCOMPARE(unread->getData().status, 1);

    // The service's status comes back with the next list.
    QTest::mouseClick(popup.backButton(), Qt::LeftButton);
    QCOMPARE(popup.stack()->currentWidget(), popup.listPage());
    popup.setNoticeList(list);
    QVERIFY(!popup.rows().at(0)->redPoint()->isHidden());
}

// The detail page does not depend on the rows, which are replaced while it is open. Going back
// then picks the page that fits the present list: the list page for two notices, the empty page
// for none.
void tst_schedule_widgets::noticeDetailAndNewList()
{
    OrvelNotice popup;
    popup.setNoticeList({{"Old", "Old title", "1", "0", 0}});
    QTest::mouseClick(popup.rows().first()->watchButton(), Qt::LeftButton);
    popup.setNoticeList({{"New", "New title", "2", "0", 0}, {"More", "More", "3", "0", 0}});
    // The detail page stays on the notice opened before.
    QCOMPARE(popup.stack()->currentWidget(), popup.infoPage());
    QCOMPARE(popup.infoTitle()->text(), QStringLiteral("Old title"));
    QTest::mouseClick(popup.backButton(), Qt::LeftButton);
    QCOMPARE(popup.stack()->currentWidget(), popup.listPage());
    QCOMPARE(popup.listWidget()->count(), 2);

    QTest::mouseClick(popup.rows().first()->watchButton(), Qt::LeftButton);
    popup.setNoticeList({});
    QTest::mouseClick(popup.backButton(), Qt::LeftButton);
    QCOMPARE(popup.stack()->currentWidget(), popup.noNoticePage());
}

// The content may be plain text or HTML. Character formats are kept, while scripts, pictures and
// link targets are taken out; of a link its text remains.
void tst_schedule_widgets::noticeDialogContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("text");      // what the reader sees
    QTest::addColumn<bool>("boldShown");
    QTest::newRow("plain text as typed") << "1 < 2 and <b> stays" << "1 < 2 and <b> stays" << false;
    QTest::newRow("formatting shown") << "<p>The player was <b>updated</b>.</p>" << "The player was updated." << true;
    // The script goes together with its text, so alert(1) must not turn up between Hi and all,
    // while the bold type next to it survives.
    QTest::newRow("script and picture dropped")
        << "<p>Hi<script>alert(1)</script><img src=\"file:///etc/passwd\"> <b>all</b></p>" << "Hi all" << true;
    QTest::newRow("link text only") << "<p><a href=\"javascript:alert(1)\">click</a></p>" << "click" << false;
}

void tst_schedule_widgets::noticeDialogContent()
{
    QFETCH(QString, content);
    QFETCH(QString, text);
    QFETCH(bool, boldShown);
    OrvelMaxNoticeView dialog;
    dialog.setTitle(QStringLiteral("<b>title</b>"));
    dialog.setContent(content);
    QCOMPARE(dialog.titleLabel()->textFormat(), Qt::PlainText);
    QTextDocument *document = dialog.contentView()->document();
    QCOMPARE(document->toPlainText(), text);
    bool bold = false;
    // Bold is looked for in the format of each text fragment, since the plain text compared above
    // has lost it. One bold fragment is enough.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            bold = bold || it.fragment().charFormat().fontWeight() >= QFont::Bold;
    QCOMPARE(bold, boldShown);
    // toHtml writes out what the document holds now, so the two checks judge the result of the
    // filtering and not the input.
    const QString html = document->toHtml();
    QVERIFY2(!html.contains(QLatin1String("<img"), Qt::CaseInsensitive), qPrintable(html));
    QVERIFY2(!html.contains(QLatin1String("href"), Qt::CaseInsensitive), qPrintable(html));
}

// The first carousel turns by itself at a fast pace and shows that old slides are cleared away.
// The second stands still, so dots and clicks can be checked without the index moving in between.
void tst_schedule_widgets::carousel()
{
    QWidget area;
    area.resize(600, 105);
    auto *banner = new OrvelBannerLabel(&area, {60, 20});
    banner->resize(600, 105);
    area.show();

    QVector<OrvelBannerInfo> list;
    const QStringList links{"https://www.example.test/a", "http://www.example.test/b", "file:///etc/passwd"};
    for (int i = 0; i < 3; ++i) {
        OrvelBannerInfo info;
        info.src = QStringLiteral("http://img.example.test/banner-%1.png").arg(i);
        info.link = links.at(i);
        // The pictures are saved where the carousel looks for its cache, so they count as present
        // and nothing has to be fetched first.
        info.localPath = OrvelImageUtils::localPathFor(info.src);
        QImage picture(480, 160, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 100, 200, 230));
        QVERIFY(picture.save(info.localPath));
        list.append(info);
    }
    banner->setBannerList(list, &area);
    // Every picture on disk is loaded at once and the first one is shown.
    QCOMPARE(banner->cachedPictureCount(), 3);
    QCOMPARE(banner->currentIndex(), 0);
    QCOMPARE(banner->dots().size(), 3);
    QVERIFY(banner->dots().at(0)->isVisible());
    QCOMPARE(banner->dots().at(1)->geometry().x() - banner->dots().at(0)->geometry().x(), 19);
    QVERIFY(banner->dots().at(0)->styleSheet().contains("point-on"));
    QVERIFY(banner->dots().at(2)->styleSheet().contains("point-off"));

    // The carousel turns on its own; many turns keep only a few slides alive.
    QTRY_VERIFY(banner->currentIndex() == 2);
    // turns counts the index changes seen by the polling below, and last holds the index at the
    // poll before.
    int turns = 0;
    int last = banner->currentIndex();
    // The condition is evaluated anew at each poll and keeps its state in last and turns: if the
    // index has moved, last takes it over and turns grows by one. It passes once 30 changes have
    // been seen and at most 3 slide labels exist at that same moment.
    QTRY_VERIFY_WITH_TIMEOUT((banner->currentIndex() != last ? (last = banner->currentIndex(), ++turns) : turns) >= 30
                                 && banner->slideLabelCount() <= 3,
                             20000);
    // A slide in progress needs more than one label, so the count of 1 is waited for and not
    // expected at once.
    QTRY_COMPARE(banner->slideLabelCount(), 1);

    // Dot 0 while banner 2 shows: banner 0 slides in.
    auto *still = new OrvelBannerLabel(&area, {600000, 20});
    // Built with 600000 where the first carousel has 60, this one does not turn by itself during
    // the test, so the index moves on the clicks alone.
    still->resize(600, 105);
    still->show();
    still->setBannerList(list, &area);
    QTest::mouseClick(still->dots().at(2), Qt::LeftButton);
    QCOMPARE(still->currentIndex(), 2);
    QVERIFY(still->dots().at(2)->styleSheet().contains("point-on"));
    QTest::mouseClick(still->dots().at(0), Qt::LeftButton);
    // The index changes with the click itself; it does not wait for the sliding to end.
    QCOMPARE(still->currentIndex(), 0);

    // A click opens the current banner's link, and only web links.
    QTest::mouseClick(still, Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(links.at(0))});
    QTest::mouseClick(still->dots().at(2), Qt::LeftButton);
    QTest::mouseClick(still, Qt::LeftButton);
    // Banner 2 has a file address, so the click on it adds nothing and the count stays at the one
    // address opened before.
    QCOMPARE(catcher.urls.size(), 1);

    // A shorter list replaces the dots and drops the pictures that are gone.
    still->setBannerList(list.mid(0, 2), &area);
    // Banner 2 was the current one when the list shrank to two, so this also covers a list that no
    // longer holds the banner being shown.
    QCOMPARE(still->dots().size(), 2);
    QCOMPARE(still->cachedPictureCount(), 2);
}

// With one banner there is nothing to turn to: its dot is hidden and showNext starts no slide.
void tst_schedule_widgets::carouselSingleBanner()
{
    QWidget area;
    OrvelBannerLabel banner(&area);
    // Before any banner a click opens nothing.
    QTest::mouseClick(&banner, Qt::LeftButton);
    QVERIFY(catcher.urls.isEmpty());

    OrvelBannerInfo info;
    info.src = QStringLiteral("http://img.example.test/only.png");
    info.link = QStringLiteral("https://www.example.test/only");
    info.localPath = OrvelImageUtils::localPathFor(info.src);
    QImage(10, 10, QImage::Format_RGB32).save(info.localPath);
    banner.setBannerList({info}, &area);
    QCOMPARE(banner.currentIndex(), 0);
    QCOMPARE(banner.dots().size(), 1);
    QVERIFY(banner.dots().first()->isHidden());
    // A slide from the banner to itself would show up afterwards as a second label or as a sliding
    // state that is still set.
    banner.showNext();
    banner.showNext();
    QCOMPARE(banner.slideLabelCount(), 1);
    QVERIFY(!banner.isSliding());
}

void tst_schedule_widgets::quitDialog()
{
    // One way out of the dialog, with the expected number of each signal and the expected dialog
    // result.
    struct Case
    {
        const char *action;
        int quits;
        int logouts;
        int result;
    };
    // Both choices accept the dialog and differ in the signal they send; cancel and close reject
    // it and send neither.
    for (const Case &c : {Case{"yes", 1, 0, QDialog::Accepted}, Case{"logout", 0, 1, QDialog::Accepted},
                          Case{"cancel", 0, 0, QDialog::Rejected}, Case{"close", 0, 0, QDialog::Rejected}}) {
        // A new dialog for each case, since the choice and the result of the one before would
        // otherwise carry over.
        OrvelQuitWidget dialog;
        QSignalSpy quit(&dialog, &OrvelQuitWidget::quitApp);
        QSignalSpy logout(&dialog, &OrvelQuitWidget::logoutApp);
        dialog.show();
        // Quitting is the preselected choice, which is why the yes case confirms without choosing
        // first.
        QVERIFY(dialog.quitButton()->isChecked());
        const QString action = QLatin1String(c.action);
        if (action == "logout") {
            dialog.logoutButton()->setChecked(true);
            QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
        } else if (action == "yes") {
            QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(action == "cancel" ? dialog.cancelButton() : dialog.closeButton(), Qt::LeftButton);
        }
        QCOMPARE(quit.size(), c.quits);
        QCOMPARE(logout.size(), c.logouts);
        QCOMPARE(dialog.result(), c.result);
    }
}

// Covers three ends of a close click: refused in class, log-out chosen in the dialog, and the
// window deleted while its dialog is open. The last two happen inside the dialog's nested event
// loop, so a zero timer is started before the call and fires once that loop runs.
void tst_schedule_widgets::closeButton()
{
    // In class: the box, never the dialog.
    OrvelSessionData::instance().setInClass(true);
    // A guarded pointer, because the window is deleted later in this test and the pointer must
    // turn null by itself.
    QPointer<OrvelStuScheduleWidget> window = new OrvelStuScheduleWidget();
    EventRecorder quit(OrvelEvents::APP_QUIT_EVENT);
    EventRecorder logout(OrvelEvents::APP_LOGOUT_EVENT);
    window->onBtnCloseClicked();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().endsWith("You can`t close schedule in class !"));
    OrvelSessionData::instance().setInClass(false);

    // Confirming log-out inside the dialog's own loop.
    QTimer::singleShot(0, [] {
        // The dialog is made inside onBtnCloseClicked and not handed out, so it is reached as the
        // active modal window. A failing QVERIFY here leaves the lambda and not the test method.
        auto *dialog = qobject_cast<OrvelQuitWidget *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->logoutButton()->setChecked(true);
        dialog->yesButton()->click();
    });
    window->onBtnCloseClicked();
    QCOMPARE(logout.payloads(), QStringList{"orvel_login"});
    // Logging out must not end the program as well, so the quit recorder has to stay empty.
    QVERIFY(quit.payloads().isEmpty());

    // The window deleted under the open dialog: the dialog goes with it, nothing is deleted twice.
    QTimer::singleShot(0, [window] { delete window.data(); });
    // When the dialog's loop ends, this call returns into a method of a window that is already
    // gone, so the method must not touch its members after that point.
    window->onBtnCloseClicked();
    QVERIFY(!window);
    QCOMPARE(quit.payloads().size(), 0);
}

// The field takes digits only, no leading zero and at most 20 characters. One digit already
// enables the button, while the Return key joins from two digits on.
void tst_schedule_widgets::adminWindow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("joinsOnReturn");
    QTest::newRow("leading zero") << "0" << "" << false << 0;
    QTest::newRow("one digit") << "5" << "5" << true << 0;
    QTest::newRow("two digits") << "50" << "50" << true << 1;
    QTest::newRow("letters") << "5a0" << "50" << true << 1;
    // The 21st digit is dropped as it is typed, so the text ends in 7890 and not in 78901.
    QTest::newRow("21 digits") << "123456789012345678901" << "12345678901234567890" << true << 1;
}

void tst_schedule_widgets::adminWindow()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    QFETCH(int, joinsOnReturn);
    OrvelAdminScheduleWdiget window;
    window.show();
    EventRecorder join(OrvelEvents::JOIN_CLASS);
    QVERIFY(!window.enterButton()->isEnabled());
    QTest::keyClicks(window.classIdEdit(), typed);
    QCOMPARE(window.classIdEdit()->text(), shown);
    QCOMPARE(window.enterButton()->isEnabled(), enabled);
    // Return is sent in each row, also when the button is disabled; for one digit it does nothing
    // although the button is enabled, so its joins are counted apart from the clicks.
    QTest::keyClick(window.classIdEdit(), Qt::Key_Return);
    QCOMPARE(join.payloads().size(), joinsOnReturn);
    if (enabled) {
        QVERIFY(window.toolFrame()->styleSheet().contains("#F8487F"));
        QTest::mouseClick(window.enterButton(), Qt::LeftButton);
        QTest::mouseClick(window.enterButton(), Qt::LeftButton);
        // Two clicks give two more events, as the window does not lock itself after the first: 0 +
        // 2 for the row with one digit, 1 + 2 for the longer numbers.
        QCOMPARE(join.payloads().size(), joinsOnReturn + 2);
        QCOMPARE(join.payloads().last(), shown);
    }
    // Clearing the field in code must work like deleting by hand: the button goes off, and frame
    // and text turn grey again.
    window.classIdEdit()->clear();
    QVERIFY(!window.enterButton()->isEnabled());
    QVERIFY(window.toolFrame()->styleSheet().contains("#999999"));
    QVERIFY(window.classIdEdit()->styleSheet().contains("#999999"));
}

// Closing is a request here: the window refuses the close event, stays visible and sends the quit
// event, leaving the decision to whoever listens. In class it sends nothing.
void tst_schedule_widgets::adminClose()
{
    OrvelAdminScheduleWdiget window;
    window.show();
    EventRecorder quit(OrvelEvents::APP_QUIT_EVENT);
    OrvelSessionData::instance().setInClass(true);
    QVERIFY(!window.close());
    window.closeButton()->click();
    QVERIFY(quit.payloads().isEmpty());
    OrvelSessionData::instance().setInClass(false);
    // close() returns false in class and out of class, so the number of quit events is what tells
    // the two cases apart.
    QVERIFY(!window.close());
    QCOMPARE(quit.payloads().size(), 1);
    window.closeButton()->click();
    QCOMPARE(quit.payloads().size(), 2);
    QVERIFY(window.isVisible());
}

void tst_schedule_widgets::studentWindowFrame()
{
    // The user enters the session before the window is built, so the nickname is there when the
    // window fills its label. The name is long enough to be cut and ends in a tag, which serves
    // both checks further down.
    OrvelUserInfo self;
    self.uid = QStringLiteral("30001");
    self.nickname = QStringLiteral("Alexandra Montgomery-Whitfield <i>");
    self.isSelf = true;
    self.role = 1;
    OrvelSessionData::instance().addUser(self);

    OrvelStuScheduleWidget window;
    window.show();
    QCOMPARE(window.size(), QSize(1056, 682));
    OrvelStuScheduleForm *form = window.formForTesting();
    OrvelNotice *notice = window.noticeForTesting();
    QVERIFY(notice->isHidden());
    // The popup keeps 5 pixels from the right edge and 5 below the title bar. When the window
    // grows from 1056 to 1200 pixels, it has to move 144 to the right.
    QCOMPARE(notice->pos(), QPoint(1056 - notice->width() - 5, form->widgetTitleBar->height() + 5));
    QTest::mouseClick(form->btnMsg, Qt::LeftButton);
    QVERIFY(notice->isVisible());
    QTest::mouseClick(form->btnMsg, Qt::LeftButton);
    QVERIFY(notice->isHidden());
    window.resize(1200, 700);
    QCOMPARE(notice->x(), 1200 - notice->width() - 5);

    // A long nickname is elided, with the whole name (as typed) in the tool tip.
    QVERIFY(form->labelUserName->text().endsWith(QChar(0x2026)));
    QCOMPARE(form->labelUserName->textFormat(), Qt::PlainText);
    // A tool tip detects rich text by itself and would read the tag as markup, so the name is
    // escaped there, while the label is simply set to plain text.
    QVERIFY(form->labelUserName->toolTip().contains("Alexandra Montgomery-Whitfield &lt;i&gt;"));

    // Language switch: texts follow, the nickname stays.
    const QString elided = form->labelUserName->text();
    OrvelTranslator::install(QStringLiteral("ZH_CN"));
    // The texts change once the language event has been delivered through the event loop, so they
    // are polled for.
    QTRY_COMPARE(form->btnClass->text(), QStringLiteral("我的课表"));
    QCOMPARE(window.classCardsForTesting()->noClassLabel()->text(), QStringLiteral("暂无课程"));
    // Retranslating sets the form's texts again and must not put one of them in place of the
    // nickname.
    QCOMPARE(form->labelUserName->text(), elided);
    OrvelTranslator::install(QStringLiteral("EN_US"));
    QTRY_COMPARE(form->btnClass->text(), QStringLiteral("My Schedule"));
    QCOMPARE(form->labelUserName->text(), elided);

    // Avatar: a file that cannot be read leaves a transparent picture over the default one.
    window.setUserAvatar(QStringLiteral("/nonexistent.png"));
    // An alpha of 0 in the middle shows that nothing was painted, so the default picture beneath
    // stays in sight.
    QImage shown = form->labelUserHead->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.size(), QSize(80, 80));
    QCOMPARE(qAlpha(shown.pixel(40, 40)), 0);
    const QString avatar = TestSupport::testTmpDir() + "/avatar.png";
    // This format has no transparency, so a clear corner in the result can only come from the
    // round cut. The 64 pixels also differ from the 80 of the label, so the picture has to be
    // scaled.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(avatar);
    window.setUserAvatar(avatar);
    shown = form->labelUserHead->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(QColor(shown.pixel(40, 40)), QColor(Qt::red));
    // The circle has a radius of 40 around (40, 40), and (1, 1) lies about 55 pixels away from
    // there.
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 0); // outside the circle

    // A card's download goes out as DOWNLOAD_ANIMATION_MATERIAL; the status event updates it.
    EventRecorder download(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL);
    window.setClassList({classAt("5000501", kNow.addSecs(3600))});
    OrvelClassDetailItem *card = window.classCardsForTesting()->bookedCards().first();
    QTest::mouseClick(card->downloadButton(), Qt::LeftButton);
    QCOMPARE(download.payloads().size(), 1);
    // A copy of the card's own record keeps its md5, by which the status event finds its way back
    // to the card.
    OrvelMaterialBaseInfo status = card->getData().animation;
    status.status = DOWNLOAD_STATUS_DOWNLOADING;
    OrvelEvents::dispatch(OrvelEvents::ANIMATION_DOWNLOAD_STATUS, status);
    QCOMPARE(card->downloadButton()->property("status").toString(), QStringLiteral("downloading"));
    status.status = DOWNLOAD_STATUS_DOWNLOADED;
    OrvelEvents::dispatch(OrvelEvents::ANIMATION_DOWNLOAD_STATUS, status);
    QCOMPARE(card->downloadButton()->property("status").toString(), QStringLiteral("hasDownload"));

    // The settings button hands the window over.
    {
        EventRecorder settings(OrvelEvents::SHOW_SETTING_WIDGET);
        QTest::mouseClick(form->btnSetting, Qt::LeftButton);
        QCOMPARE(settings.count(), 1);
        // The payload is read as QWidget *, so the window's address is cast to that type for the
        // comparison.
        QCOMPARE(settings.payloadAs<QWidget *>(0), static_cast<QWidget *>(&window));
    }
    // The session is shared by the whole process, so the user is taken out again for the tests
    // that follow.
    OrvelSessionData::instance().removeSelfUser();
}

// Pins fonts, sizes and style rules as they stand in the style sheets. Most are compared as text,
// so a change of spacing or line breaks in a rule fails here even if the look stays the same.
void tst_schedule_widgets::formsFollowTheirTables()
{
    // The quit dialog: title picture, close sprite (three 20 px states), title font, frame.
    OrvelQuitWidget quit;
    QWidget *titleBar = quit.findChild<QWidget *>("wdtTitlebar");
    QVERIFY(titleBar->styleSheet().contains("border-image: url(:/image/background/head-line.png)"));
    const QString closeStyle = quit.closeButton()->styleSheet();
    // The three states share one picture and differ in the last number, 0, 20 or 40, so the
    // picture must stay 60 pixels wide.
    for (const char *state : {"close.png) 0 0 0 0 repeat", "close.png) 0 0 0 20 repeat", "close.png) 0 0 0 40 repeat"})
        QVERIFY2(closeStyle.contains(QLatin1String(state)), state);
    QCOMPARE(QPixmap(":/image/class/close.png").size(), QSize(60, 20));
    QLabel *title = quit.findChild<QLabel *>("label");
    QCOMPARE(title->font().family(), QString::fromUtf8("微软雅黑"));
    QVERIFY(title->font().bold());
    QVERIFY(title->styleSheet().contains(QString::fromUtf8("font: 16px \"微软雅黑\"")));
    QVERIFY(quit.findChild<QWidget *>("quitRootView")->styleSheet().contains("border-width: 2px;\nborder : 1px solid #cccccc;"));

    // The student window's column, week row, cells, cards and notice rows.
    OrvelStuScheduleWidget window;
    OrvelStuScheduleForm *form = window.formForTesting();
    QVERIFY(form->labelUserHead->styleSheet().contains("border-radius: 50px; border: 1px solid #c8c8c8;"));
    QCOMPARE(form->btnNextWeek->iconSize(), QSize(48, 48));
    QCOMPARE(form->btnPreWeek->iconSize(), QSize(32, 32));
    // The four side buttons keep one width and font; a failure names the button by its object
    // name.
    for (QPushButton *side : {form->btnOnlineService, form->btnHelpCenter, form->btnPersonCenter, form->btnSetting}) {
        QCOMPARE(side->width(), 120);
        QVERIFY2(side->styleSheet().contains("font: 14px \"Microsoft YaHei\""), qPrintable(side->objectName()));
    }
    OrvelTimeLabel cell;
    QVERIFY(cell.styleSheet().contains("font-size: 13px;"));
    // The download button: 60 x 20 with the Chinese text, wider for a longer translation.
    OrvelTranslator::install(QStringLiteral("ZH_CN"));
    // The cards are made after the language switch, so the button is measured with the text of
    // that language.
    window.setClassList({classAt("5000501", kNow.addSecs(3600))});
    QPushButton *download = window.classCardsForTesting()->bookedCards().first()->downloadButton();
    QCOMPARE(download->text(), QString::fromUtf8("下载"));
    QCOMPARE(download->size(), QSize(60, 20));
    QVERIFY(download->styleSheet().contains("font-size: 14px"));
    OrvelTranslator::install(QStringLiteral("EN_US"));
    window.setClassList({classAt("5000501", kNow.addSecs(3600))});
    // setClassList has replaced the cards, so the button is fetched again; the earlier pointer
    // belonged to a card of the previous list.
    download = window.classCardsForTesting()->bookedCards().first()->downloadButton();
    QCOMPARE(download->text(), QStringLiteral("Download"));
    QCOMPARE(download->height(), 20);
    // The width depends on the fonts at hand, so it is compared with the measured width of the
    // text and not with a fixed number.
    QVERIFY(download->width() > download->fontMetrics().horizontalAdvance(download->text()));
    OrvelNoticeInfo notice;
    notice.title = QStringLiteral("t");
    window.setNoticeList({notice});
    QCOMPARE(window.noticeForTesting()->rows().first()->size(), QSize(320, 75));
}

// Widgets and pixmaps need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_schedule_widgets)
#include "tst_schedule_widgets.moc"
