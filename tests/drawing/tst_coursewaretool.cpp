// The courseware strip on a real widget over an injected clock, in a time zone far from the
// service's UTC+8: the page label, the class clock before, during and after the class, the
// count-down for teacher and student, and the exit test.
#include "app/OrvelEvents.h"
#include "model/OrvelBaseClassInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareTool.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// 2026-01-01 00:00:00 UTC, 08:00:00 in the service's zone.
constexpr qint64 kBegin = 1767225600;
// at() subtracts this lead and makeTool() reports it again as serverTs minus localTs, so the
// tool's corrected time lands on the requested moment. Both places must use the same value.
constexpr qint64 kServerAhead = 5000; // the service's clock runs 5 s ahead of this computer
} // namespace

// Each test sets the time with at() first and then calls makeTool(), because the tool already
// shows its clock text when it is made. Later steps change localNow and poll until the tool's next
// tick has caught up.
class tst_coursewaretool : public QObject
{
    Q_OBJECT
public:
    void onTooltip(const QString &, const NxAny &data) { tips << nxAnyValue<QString>(data); }

public slots:
    // QDesktopServices calls its handler by name through the meta-object, so this has to be a
    // slot. Being public keeps it out of QtTest's run, which takes only private slots as tests.
    void openUrl(const QUrl &url) { opened << url.toString(); }

private slots:
    void init();
    void cleanup();
    void pageLabel_data();
    void pageLabel();
    void classClock_data();
    void classClock();
    void clockTicks();
    void teacherCountDown();
    void studentCountDown();
    void countDownLengths_data();
    void countDownLengths();
    void exitTest_data();
    void exitTest();

private:
    // The returned pointer stays owned by the member tool, so callers must not delete it;
    // cleanup() destroys the widget.
    OrvelLiveCoursewareTool *makeTool(int role, bool hasCmc, const QString &cmc = QStringLiteral("https://test.example/cmc"));
    QProgressBar *bar() const { return tool->findChild<QProgressBar *>(QStringLiteral("timeProgress")); }
    QPushButton *button(const char *name) const { return tool->findChild<QPushButton *>(QLatin1String(name)); }
    // Sets the local clock so that the service's clock reads the given seconds after the begin.
    void at(qint64 msAfterBegin) { localNow = kBegin * 1000 + msAfterBegin - kServerAhead; }

    std::unique_ptr<OrvelLiveCoursewareTool> tool;
    // Milliseconds since the epoch. The injected clock reads it afresh at each call, so adding to
    // it moves the tool's time without any real waiting.
    qint64 localNow = 0;
    QStringList tips;
    QStringList opened;
};

// QtTest calls this before each test and each data row, so no row sees the clock, tips or opened
// addresses of another.
void tst_coursewaretool::init()
{
    OrvelLiveCoursewareTool::setClockForTesting([this] { return localNow; });
    OrvelLiveCoursewareTool::setIntervalsForTesting(5, 5);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_TOOLTIPS, &tst_coursewaretool::onTooltip, this);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    // The file and javascript schemes are caught as well, so that a refused address is proved by
    // an empty list. Without these handlers a wrongly opened one would go to the desktop and leave
    // the list just as empty.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), this, "openUrl");
}

void tst_coursewaretool::cleanup()
{
    // The tool goes first, while the clock it reads on its ticks is still in place.
    tool.reset();
    OrvelLiveCoursewareTool::setClockForTesting({});
    OrvelLiveCoursewareTool::setIntervalsForTesting(0, 0);
    // Takes the same event, method and object as the registration in init().
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_TOOLTIPS, &tst_coursewaretool::onTooltip, this);
    for (const char *scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    OrvelSessionData::instance().removeSelfUser();
    tips.clear();
    opened.clear();
}

OrvelLiveCoursewareTool *tst_coursewaretool::makeTool(int role, bool hasCmc, const QString &cmc)
{
    // The role is set both here and on the user added below, and the two must agree. All session
    // data has to be in place before the tool is constructed.
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelUserInfo self;
    self.uid = QStringLiteral("300");
    self.isSelf = true;
    self.role = role;
    OrvelSessionData::instance().addUser(self);
    OrvelBaseClassInfo info;
    info.classId = QStringLiteral("7700");
    info.beginTime = QString::number(kBegin);
    // In minutes: the rows of classClock_data() put the end at 45 * 60000 ms after the begin.
    info.classDuration = 45;
    info.localTs = 1000000;
    info.serverTs = info.localTs + kServerAhead;
    info.hasCmc = hasCmc;
    // Without an exit test the default address is dropped, so the flag and the address never
    // contradict each other.
    info.cmc = hasCmc ? cmc : QString();
    OrvelSessionData::instance().setBaseClassInfo(info);
    tool = std::make_unique<OrvelLiveCoursewareTool>();
    // A child widget reports isVisible() only when its parents are shown too, so the visibility
    // checks depend on this call.
    tool->show();
    return tool.get();
}

void tst_coursewaretool::pageLabel_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    // Pages count from 0 and are shown from 1, padded to at least two digits: page 8 of 9 gives
    // 09/09, while page 99 of 120 keeps all three digits.
    QTest::newRow("first of twelve") << 0 << 12 << "01/12";
    QTest::newRow("last of nine") << 8 << 9 << "09/09";
    QTest::newRow("tenth of twelve") << 9 << 12 << "10/12";
    QTest::newRow("hundredth") << 99 << 120 << "100/120";
}

void tst_coursewaretool::pageLabel()
{
    QFETCH(int, page);
    QFETCH(int, total);
    QFETCH(QString, text);
    at(0);
    makeTool(OrvelRole::STUDENT, false);
    QCOMPARE(tool->findChild<QLabel *>(QStringLiteral("labelPageNum"))->text(), QStringLiteral("0/0"));
    tool->setPageNumber(page, total);
    QCOMPARE(tool->findChild<QLabel *>(QStringLiteral("labelPageNum"))->text(), text);
}

void tst_coursewaretool::classClock_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("hasCmc");
    QTest::addColumn<qint64>("msAfterBegin"); // on the service's clock
    QTest::addColumn<QString>("text");

    const QString over = QStringLiteral("The class is over.");
    // Reminds the student to do the exit test now that the class has ended. It takes both the
    // student role and hasCmc: the teacher and administrator rows below have hasCmc set and still
    // expect the plain text.
    const QString cmcHint = QStringLiteral("课程已结束，别忘记做出门测哦~");
    QTest::newRow("an hour before") << int(OrvelRole::STUDENT) << true << qint64(-3600000)
                                    << "This class will start at : 08:00:00";
    QTest::newRow("a second before") << int(OrvelRole::TEACHER) << false << qint64(-1000)
                                     << "This class will start at : 08:00:00";
    QTest::newRow("at the start") << int(OrvelRole::STUDENT) << true << qint64(0) << "Class time : 00:00:00";
    // The service's clock decides: 3 s in, while this computer's clock is 2 s before the start.
    QTest::newRow("server clock ahead") << int(OrvelRole::STUDENT) << false << qint64(3000) << "Class time : 00:00:03";
    // 2601500 ms is 43 min 21.5 s; the half second is cut off, not rounded up.
    QTest::newRow("during") << int(OrvelRole::TEACHER) << false << qint64(43 * 60000 + 21500) << "Class time : 00:43:21";
    // The last moment still counts as class time; the next row, one second later, is over.
    QTest::newRow("at the end") << int(OrvelRole::STUDENT) << false << qint64(45 * 60000) << "Class time : 00:45:00";
    QTest::newRow("after, student with exit test") << int(OrvelRole::STUDENT) << true << qint64(45 * 60000 + 1000) << cmcHint;
    QTest::newRow("after, student without") << int(OrvelRole::STUDENT) << false << qint64(50 * 60000) << over;
    QTest::newRow("after, teacher") << int(OrvelRole::TEACHER) << true << qint64(50 * 60000) << over;
    QTest::newRow("after, administrator") << int(OrvelRole::ADMIN) << true << qint64(50 * 60000) << over;
}

void tst_coursewaretool::classClock()
{
    QFETCH(int, role);
    QFETCH(bool, hasCmc);
    QFETCH(qint64, msAfterBegin);
    QFETCH(QString, text);
    // With the computer itself on UTC, a mix-up of local time and UTC would go unnoticed, so the
    // test fails there.
    QVERIFY(qEnvironmentVariable("TZ") != QLatin1String("UTC"));
    at(msAfterBegin);
    makeTool(role, hasCmc);
    // Shown at once, before the first tick.
    QCOMPARE(tool->clockText(), text);
}

void tst_coursewaretool::clockTicks()
{
    at(-1000);
    makeTool(OrvelRole::STUDENT, false);
    QCOMPARE(tool->clockText(), QStringLiteral("This class will start at : 08:00:00"));
    // The same tool must pass from the waiting text to the running one by its own tick: 61000 ms
    // is 1 min 1 s.
    at(61000);
    QTRY_COMPARE(tool->clockText(), QStringLiteral("Class time : 00:01:01"));
}

void tst_coursewaretool::teacherCountDown()
{
    at(600000);
    makeTool(OrvelRole::TEACHER, false);
    QSignalSpy starts(tool.get(), &OrvelLiveCoursewareTool::onCountDownStart);
    QSignalSpy stops(tool.get(), &OrvelLiveCoursewareTool::onCountDownStop);
    QVERIFY(bar()->isVisible());
    QVERIFY(button("btnTimer")->isVisible());

    QTest::mouseClick(button("btnTimer"), Qt::LeftButton);
    QCOMPARE(starts.count(), 1);
    // With nothing chosen in the combo box the length is 60 s.
    QCOMPARE(starts.first().first().toInt(), 60);
    QVERIFY(button("btnTimer")->isChecked());
    QCOMPARE(tips, QStringList{QStringLiteral("Count down start")});
    localNow += 200;
    QTRY_COMPARE(bar()->text(), QStringLiteral("59"));
    // 200 ms of 60000 is 3.33 thousandths, cut to 3, so the bar stands at 997. The 59.8 s left are
    // cut to 59 in the text.
    QCOMPARE(bar()->value(), 1000 - int(200 / 60000.0 * 1000));
    // Together with the first 200 ms this makes 30000 ms, exactly half.
    localNow += 29800;
    QTRY_COMPARE(bar()->value(), 500);
    QCOMPARE(bar()->text(), QStringLiteral("30"));

    // The teacher stops it early: the stop is sent, the tip shows.
    QTest::mouseClick(button("btnTimer"), Qt::LeftButton);
    QCOMPARE(stops.count(), 1);
    QVERIFY(!button("btnTimer")->isChecked());
    QCOMPARE(bar()->value(), 1000);
    // For the teacher the bar stays on screen after the end, unlike the student's, which hides.
    QVERIFY(bar()->isVisible());
    QCOMPARE(tips.last(), QStringLiteral("End of count down"));

    // 5 s chosen and left to run out: nothing is sent, each member's own timer ends it.
    tool->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(4);
    QTest::mouseClick(button("btnTimer"), Qt::LeftButton);
    QCOMPARE(starts.last().first().toInt(), 5);
    localNow += 5000;
    QTRY_VERIFY(!tool->isCountingDown());
    // Still 1, from the early stop above.
    QCOMPARE(stops.count(), 1);
    QCOMPARE(bar()->value(), 1000);
    QCOMPARE(bar()->text(), QString());
    QVERIFY(!button("btnTimer")->isChecked());
    QCOMPARE(tips.last(), QStringLiteral("End of count down"));
}

void tst_coursewaretool::studentCountDown()
{
    at(600000);
    makeTool(OrvelRole::STUDENT, false);
    for (const char *name : {"btnTimer", "btnSwitchMaterial"})
        QVERIFY2(!button(name)->isVisible(), name);
    QVERIFY(!tool->findChild<QComboBox *>(QStringLiteral("comboBox"))->isVisible());
    QVERIFY(!bar()->isVisible());

    // The teacher's message starts it: the bar shows only while it runs.
    tool->startCountDown(60);
    QVERIFY(bar()->isVisible());
    localNow += 10000;
    QTRY_COMPARE(bar()->text(), QStringLiteral("50"));
    // A second message while running restarts it with the new length.
    tool->startCountDown(15);
    // One second after the restart 14 s are left; counting from the first start, 11 s ago, would
    // give 4.
    localNow += 1000;
    QTRY_COMPARE(bar()->text(), QStringLiteral("14"));
    localNow += 14000;
    QTRY_VERIFY(!bar()->isVisible());
    QCOMPARE(bar()->value(), 1000);
    // The restart brings its own start tip but no end tip for the run it replaced.
    QCOMPARE(tips, (QStringList{"Count down start", "Count down start", "End of count down"}));
}

void tst_coursewaretool::countDownLengths_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("runs");
    // Lengths from 1 to 3600 s run, both ends included.
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("negative") << -5 << false;
    QTest::newRow("one second") << 1 << true;
    QTest::newRow("an hour") << 3600 << true;
    QTest::newRow("over an hour") << 3601 << false;
}

void tst_coursewaretool::countDownLengths()
{
    QFETCH(int, seconds);
    QFETCH(bool, runs);
    at(600000);
    makeTool(OrvelRole::STUDENT, false);
    // A refused length must leave no trace: no running state, no bar, no tip and an unchecked
    // button.
    tool->startCountDown(seconds);
    QCOMPARE(tool->isCountingDown(), runs);
    QCOMPARE(bar()->isVisible(), runs);
    QCOMPARE(tips.size(), runs ? 1 : 0);
    QCOMPARE(button("btnTimer")->isChecked(), runs);
}

void tst_coursewaretool::exitTest_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("cmc");
    QTest::addColumn<qint64>("msAfterBegin");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("opened");
    // How many times the click must emit sigCompleteTesting: once, with false, when it comes too
    // early, otherwise not at all.
    QTest::addColumn<int>("notYet");

    const QString url = QStringLiteral("https://test.example/cmc?c=7700");
    // One millisecond short of 20 minutes is too early; the next row, exactly on the limit, opens
    // the address unchanged.
    QTest::newRow("before 1200 s") << int(OrvelRole::STUDENT) << url << qint64(1199999) << true << "" << 1;
    QTest::newRow("at 1200 s") << int(OrvelRole::STUDENT) << url << qint64(1200000) << true << url << 0;
    QTest::newRow("plain http") << int(OrvelRole::STUDENT) << "http://test.example/cmc" << qint64(3000000) << true
                                << "http://test.example/cmc" << 0;
    // The button still shows and takes the click, but the address is neither opened nor reported
    // as too early.
    QTest::newRow("local file refused") << int(OrvelRole::STUDENT) << "file:///etc/passwd" << qint64(3000000) << true << "" << 0;
    QTest::newRow("script refused") << int(OrvelRole::STUDENT) << "javascript:alert(1)" << qint64(3000000) << true << "" << 0;
    QTest::newRow("student without exit test") << int(OrvelRole::STUDENT) << "" << qint64(3000000) << false << "" << 0;
    QTest::newRow("administrator") << int(OrvelRole::ADMIN) << url << qint64(3000000) << false << "" << 0;
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << url << qint64(3000000) << false << "" << 0;
}

void tst_coursewaretool::exitTest()
{
    QFETCH(int, role);
    QFETCH(QString, cmc);
    QFETCH(qint64, msAfterBegin);
    QFETCH(bool, shown);
    // This local hides the member of the same name, so the last check reaches the member through
    // this->.
    QFETCH(QString, opened);
    QFETCH(int, notYet);
    at(msAfterBegin);
    makeTool(role, !cmc.isEmpty(), cmc);
    QPushButton *test = button("btnCompleteTesting");
    QCOMPARE(test->isVisible(), shown);
    if (!shown)
        return;
    QCOMPARE(test->text(), QStringLiteral("出门测"));
    QSignalSpy early(tool.get(), &OrvelLiveCoursewareTool::sigCompleteTesting);
    QTest::mouseClick(test, Qt::LeftButton);
    QCOMPARE(early.count(), notYet);
    if (notYet)
        QCOMPARE(early.first().first().toBool(), false);
    // Joining the whole list also catches a second opening: it would add another address after the
    // space.
    QCOMPARE(this->opened.join(QLatin1Char(' ')), opened);
}

// Supplies the application object the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_coursewaretool)
#include "tst_coursewaretool.moc"
