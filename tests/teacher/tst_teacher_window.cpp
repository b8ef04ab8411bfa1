// The teacher's home window with its real controller (stand-in service, teacher edition), in a
// computer zone of UTC+1: the join rule, the times, the student card, clock-in and download
// looks, the clock, and Start Class with its question.
#include "TeacherTestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelTeaScheduleController.h"
#include "model/OrvelTeaScheduleModel.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/teacher/OrvelTeaClassListDelegate.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "OvLiveEngineManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include "utils/OrvelHelper.h"

#include <QtTest>

using TeacherTestSupport::PayloadRecorder;

namespace {
// 2026-03-04 10:00:00 UTC: 18:00 in Beijing, 11:00 in Paris.
const qint64 kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();

// beginOffset is in seconds from kNow: 3600 begins an hour later, -60 began a minute ago. Whatever
// the class id, the material, MD5 and archive path are the same, so a file or download event for
// one of these classes counts for all of them.
OrvelTeaClassDetailInfo detail(const QString &id, int useTool, int status, qint64 beginOffset)
{
    OrvelTeaClassDetailInfo info;
    info.id = id;
    info.useTool = useTool;
    info.status = status;
    info.beginTime = QString::number(kNow + beginOffset);
    info.material.mid = "7002";
    info.material.ename = "Colours";
    info.material.animation.mainUrl = "http://127.0.0.1:1/files/lesson-7002.zip";
    info.material.animation.md5 = "0123456789abcdef0123456789abcdef";
    // The path is derived from the same material id as mid above; the two have to be changed
    // together.
    info.material.animation.localPath = OrvelMaterialBaseInfo::archivePathFor("7002");
    info.material.animation.type = MATERIAL_ANIMATION;
    OrvelTeaStudentDetailInfo student;
    student.id = "30001";
    student.nickname = "Mia";
    student.gender = "2";
    student.age = "9";
    student.level = "Level 2";
    student.subLevel = "-3";
    student.qq = "12345";
    student.intention = "Speaking practice";
    info.students.append(student);
    return info;
}

// What a rich-text label shows, as plain text.
QString shown(const QLabel *label)
{
    // Plain text is returned untouched, because passing it through setHtml() would drop anything
    // that looks like a tag. For the other formats the document removes the markup and decodes
    // entities, so an escaped "&lt;b&gt;" comes back as "<b>".
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}
} // namespace

// Lets the student type be a test data column in studentCard_data(). It has to stand at global
// scope, outside the unnamed namespace, and before its first use.
Q_DECLARE_METATYPE(OrvelTeaStudentDetailInfo)

class tst_teacher_window : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these four by name and does not count them as tests: initTestCase() and
    // cleanupTestCase() once each, init() and cleanup() around every test function and every data
    // row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startsEmptyAndUnavailable();
    void joinRuleAndToolNames_data();
    void joinRuleAndToolNames();
    void beijingAndLocalTimes();
    void studentCard_data();
    void studentCard();
    void nextClassShowsTheIntentionAgain();
    void clockInStates_data();
    void clockInStates();
    void downloadStates();
    void downloadButtonFollowsTheMaterial();
    void clockShowsBeijingTime();
    void startClass_data();
    void startClass();
    void signOutDuringTheQuestion();
    void emptySelectionShowsNoClass();
    void avatarIsRound();
    void realBoxesShowPlainText();

private:
    OrvelTeaScheduleWidget *openWindow();

    // Declared before the app, so that on destruction the app goes first and the service it talks
    // to is still there.
    StandInService standin;
    std::unique_ptr<OrvelApp> app;
    // Not owned: it is looked up in the facade after the app has registered its controllers, and
    // must not be used once the app is gone.
    OrvelTeaScheduleController *controller = nullptr;
    // Becomes null by itself when the window is deleted, whether by a test or by a sign-out, so
    // cleanup() can delete it without asking.
    QPointer<OrvelTeaScheduleWidget> window;
    // Taken from the current window and not cleared when that window is deleted, so a test that
    // opens a new window must fetch it again.
    OrvelTeaScheduleForm *form = nullptr;
};

void tst_teacher_window::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    OvLiveEngineManager::instance().setLiveEngineType(2);
    // The texts checked here are the English ones; the settings controller applies the saved language.
    OrvelHelper::setLanguage(QStringLiteral("EN_US"));
    app = std::make_unique<OrvelApp>();
    app->registerModels();
    app->registerControllers();
    // The cast gives null for a controller of another type as well as for a missing one, and the
    // next line catches both.
    controller = dynamic_cast<OrvelTeaScheduleController *>(OrvelAppFacade::instance().getController("orvel_tea_schedule"));
    QVERIFY(controller);
    QVERIFY(TeacherTestSupport::signInTeacher());
}

// Each data row gets a window of its own. The question handler is removed first because
// startClass() installs one that refers to its own local variables, which no longer exist by now.
void tst_teacher_window::init()
{
    TeacherTestSupport::resetClock();
    OrvelMessagePresenter::setQuestionHandlerForTesting({});
    window = openWindow();
    QVERIFY(window);
    form = window->formForTesting();
    // Let the window's own first list and details arrive before the test shows its classes.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isClassListPending() && !controller->isClassDetailPending()
                                 && !controller->isClockCheckPending(),
                             15000);
    // Set only after the first answers are in. From here the offsets given to detail() count from
    // the time the window takes as now.
    TeacherTestSupport::setNowSecs(kNow);
}

// The window may be null already, which delete accepts. The session outlives the window, so its
// in-class flag is put back for the next test, and open requests are waited for so that a late
// answer cannot reach the next window.
void tst_teacher_window::cleanup()
{
    delete window.data();
    OrvelSessionData::instance().setInClass(false);
    QTRY_VERIFY(!controller->isClassListPending() && !controller->isClassDetailPending());
}

void tst_teacher_window::cleanupTestCase()
{
    TeacherTestSupport::resetClock();
    app.reset();
}

// Opens the window by the app's own view change event and takes what the view manager then holds;
// the result is null if that is a different window. Tests that need a freshly built window delete
// the old one before calling this.
OrvelTeaScheduleWidget *tst_teacher_window::openWindow()
{
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::CHANGE_VIEW_EVENT), QStringLiteral("orvel_tea_schedule"));
    return qobject_cast<OrvelTeaScheduleWidget *>(app->viewManager()->currentWindow());
}

// init() has already opened a window and let its requests finish, so that one is thrown away and a
// second is built under prepared conditions: no classes, and a clock check that does not answer.
void tst_teacher_window::startsEmptyAndUnavailable()
{
    delete window.data();
    TeacherTestSupport::resetClock();
    // Without any class the pane stays hidden; the button is unavailable until a check answers.
    QVERIFY(standin.setAnswerData("/PcTeacher/getScheduleByDay", QJsonArray()));
    // One clock check is left hanging, so the button still has its starting look when it is
    // checked below.
    QVERIFY(standin.setFault({{"path", "/NV1/Teachers/checkClock"}, {"hang", true}, {"count", 1}}));
    OrvelTeaScheduleController::setCheckIntervalForTesting(0);
    OrvelAppFacade::instance().getModel("orvel_tea_schedule");
    // The model outlives the window and may hold the result of the check made during init(), so
    // the starting value is put back by hand.
    dynamic_cast<OrvelTeaScheduleModel *>(OrvelAppFacade::instance().getModel("orvel_tea_schedule"))->setClockStatus(2);
    window = openWindow();
    form = window->formForTesting();
    QCOMPARE(window->size(), QSize(1024, 650));
    QCOMPARE(window->minimumSize(), QSize(1024, 650));
    // The window is not fixed in size: it can grow by at most 3 pixels in width and 42 in height.
    QCOMPARE(window->maximumSize(), QSize(1027, 692));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form->btnClock->property("status").toString(), QStringLiteral("Not_Available"));
    QVERIFY(!form->btnClock->isEnabled());
    QTRY_VERIFY(!controller->isClassListPending());
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents, so
    // the check does not depend on the window being on screen.
    QVERIFY(form->detailScrollerArea->isHidden());
    QVERIFY(!form->emptyLabel->isHidden());
    QCOMPARE(form->classListWidget->count(), 0);
    QVERIFY(form->btnJoinClass->isEnabled()); // built enabled; the rule never disables it
    QVERIFY(standin.reset());
}

// The rows describe the rule together: with tool 11 a booked class (status 1) can be joined at any
// time, a running one (status 2) only from its start until 20 minutes in. The other statuses and
// tools leave the button as it was.
void tst_teacher_window::joinRuleAndToolNames_data()
{
    QTest::addColumn<int>("useTool");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("beginOffset");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tool");
    QTest::newRow("ours, booked, later") << 11 << 1 << qint64(3600) << true << "tarvo";
    QTest::newRow("ours, booked, long over") << 11 << 1 << qint64(-7200) << true << "tarvo";
    // The start itself is included: an offset of 0 is already enough.
    QTest::newRow("ours, running, at its start") << 11 << 2 << qint64(0) << true << "tarvo";
    QTest::newRow("ours, running, 1199 s in") << 11 << 2 << qint64(-1199) << true << "tarvo";
    // The end is excluded: 1199 seconds after the start still passes, 1200 no longer does.
    QTest::newRow("ours, running, 1200 s in") << 11 << 2 << qint64(-1200) << false << "tarvo";
    QTest::newRow("ours, running, not begun") << 11 << 2 << qint64(60) << false << "tarvo";
    QTest::newRow("ours, completed") << 11 << 3 << qint64(-60) << false << "tarvo";
    QTest::newRow("ours, opened") << 11 << 0 << qint64(60) << false << "tarvo";
    QTest::newRow("Skype") << 1 << 1 << qint64(3600) << false << "SKYPE";
    QTest::newRow("QQ") << 2 << 2 << qint64(-60) << false << "QQ";
    QTest::newRow("old platform") << 9 << 1 << qint64(3600) << false << "Old platform";
    // A tool number without a name leaves the label alone, so the text the test put there
    // beforehand is still showing.
    QTest::newRow("unknown tool keeps the text") << 5 << 1 << qint64(3600) << false << "earlier text";
}

void tst_teacher_window::joinRuleAndToolNames()
{
    QFETCH(int, useTool);
    QFETCH(int, status);
    QFETCH(qint64, beginOffset);
    QFETCH(bool, enabled);
    QFETCH(QString, tool);
    form->toolName->setText("earlier text");
    // The window only ever enables the button: start from disabled to see the rule.
    form->btnJoinClass->setEnabled(false);
    window->showClassDetail(detail("1", useTool, status, beginOffset));
    QCOMPARE(form->btnJoinClass->isEnabled(), enabled);
    QCOMPARE(form->toolName->text(), tool);
    // Showing a class swaps the two: the details appear and the "No Class" label goes, whether or
    // not the class can be joined.
    QVERIFY(!form->detailScrollerArea->isHidden());
    QVERIFY(form->emptyLabel->isHidden());

    // A class that fails the rule leaves an enabled button enabled.
    form->btnJoinClass->setEnabled(true);
    window->showClassDetail(detail("1", useTool, status, beginOffset));
    QVERIFY(form->btnJoinClass->isEnabled());
}

void tst_teacher_window::beijingAndLocalTimes()
{
    // 00:30 on 5 March in Beijing is 16:30 UTC and 17:30 in Paris on 4 March.
    OrvelTeaClassDetailInfo info = detail("5000501", 11, 1, 0);
    info.beginTime = QString::number(QDateTime(QDate(2026, 3, 4), QTime(16, 30), Qt::UTC).toSecsSinceEpoch());
    window->showClassDetail(info);
    // The time label follows Beijing, while the date label keeps 4 March although Beijing is
    // already on the 5th. A moment just after midnight in Beijing shows the difference, which an
    // afternoon class would not.
    QCOMPARE(form->labelClassTime->text(), QStringLiteral("00:30"));
    QCOMPARE(form->labelDate->text(), QStringLiteral("(2026-03-04)"));
    QCOMPARE(form->labelCST->text(), QStringLiteral("(Beijing Time 2026-03-05 00:30)   (Local Time 2026-03-04 17:30)"));
    QCOMPARE(form->classId->text(), QStringLiteral("5000501"));
    QCOMPARE(form->classMaterial->text(), QStringLiteral("Colours"));
}

// Most students are copies with a few changes: q and k start from s, and b from q. A change to s
// therefore reaches every row except the last, whose student starts empty.
void tst_teacher_window::studentCard_data()
{
    QTest::addColumn<OrvelTeaStudentDetailInfo>("student");
    QTest::addColumn<QString>("im");   // empty: hidden
    QTest::addColumn<QString>("goal"); // empty: hidden
    QTest::addColumn<bool>("male");

    OrvelTeaStudentDetailInfo s;
    s.id = "30001";
    s.nickname = "Mia";
    s.age = "9";
    s.gender = "2";
    s.level = "Level 2";
    s.subLevel = "-3";
    QTest::newRow("no QQ, no Skype, no intention") << s << "" << "" << true;
    OrvelTeaStudentDetailInfo q = s;
    q.qq = "12345";
    q.intention = "Speaking";
    q.gender = "1";
    QTest::newRow("QQ only, female") << q << "QQ: 12345" << "Intention: Speaking" << false;
    OrvelTeaStudentDetailInfo k = s;
    k.skype = "live:mia";
    // "02" has to give the male picture just like "2", so the gender is read as a number and not
    // compared as text.
    k.gender = "02";
    QTest::newRow("Skype only: no leading blank") << k << "Skype: live:mia" << "" << true;
    OrvelTeaStudentDetailInfo b = q;
    b.skype = "live:mia";
    // An empty gender falls back to the female picture, as does the last row, which sets none.
    b.gender = "";
    QTest::newRow("both") << b << "QQ: 12345 Skype: live:mia" << "Intention: Speaking" << false;
    OrvelTeaStudentDetailInfo m;
    m.id = "<b>1</b>";
    m.nickname = "<i>Mia</i>";
    m.age = "<font color=red>9</font>";
    m.level = "<u>L</u>";
    m.qq = "<img src=\"x\">";
    // This text holds an entity already. It has to be escaped once more for the rich-text label,
    // or the card would show "a&b" instead of the five characters "&amp;" between the letters.
    m.skype = "a&amp;b";
    // Left unescaped, the closing tag would end the label's own font tag and the heading would
    // change its look.
    m.intention = "</font><h1>big</h1>";
    QTest::newRow("markup from the service shows as typed")
        << m << "QQ: <img src=\"x\"> Skype: a&amp;b" << "Intention: </font><h1>big</h1>" << false;
}

void tst_teacher_window::studentCard()
{
    QFETCH(OrvelTeaStudentDetailInfo, student);
    QFETCH(QString, im);
    QFETCH(QString, goal);
    QFETCH(bool, male);
    OrvelTeaClassDetailInfo info = detail("1", 11, 1, 3600);
    info.students = {student};
    OrvelTeaStudentDetailInfo second;
    second.nickname = "Second";
    // Only the first student belongs on the card; a second one is added so that showing the last
    // would fail.
    info.students.append(second);
    window->showClassDetail(info);

    QVERIFY(!form->studentsWidget->isHidden());
    QCOMPARE(form->labelStudentName->text(), student.nickname);
    // The format is checked as well as the text: text() returns "<i>Mia</i>" unchanged even when
    // the label draws it as italics, so comparing the text alone would not notice.
    QCOMPARE(form->labelStudentName->textFormat(), Qt::PlainText);
    // The two level texts are joined with nothing between them: "Level 2" and "-3" give "Level
    // 2-3".
    QCOMPARE(form->labelGrdLevel->text(), student.level + student.subLevel);
    QCOMPARE(form->labelGrdLevel->textFormat(), Qt::PlainText);
    QCOMPARE(form->classId->textFormat(), Qt::PlainText);
    QCOMPARE(form->classMaterial->textFormat(), Qt::PlainText);
    QCOMPARE(shown(form->labelUserId), "ID: " + student.id);
    QCOMPARE(shown(form->labelAge), "Age: " + student.age);
    QCOMPARE(form->labelImNum->isHidden(), im.isEmpty());
    // The text matters only while the label is shown; a hidden one may keep what it had.
    if (!im.isEmpty())
        QCOMPARE(shown(form->labelImNum), im);
    QCOMPARE(form->labelGoal->isHidden(), goal.isEmpty());
    if (!goal.isEmpty())
        QCOMPARE(shown(form->labelGoal), goal);
    // The fixed markup stays: the caption grey, the value black.
    QVERIFY(form->labelUserId->text().startsWith(
        "<font color=\"#999999\" text-align=\"left\" font-size = \"14px\">ID: </font><font color=\"black\">"));
    // Compared as images, so that the pixels decide and not the way each picture was loaded.
    const QImage sex = form->labelSex->pixmap(Qt::ReturnByValue).toImage();
    const QString picture = male ? ":/image/class/icon_male.png" : ":/image/class/icon_female.png";
    QCOMPARE(sex, QPixmap(picture).toImage());

    // A class without students hides the card.
    info.students.clear();
    window->showClassDetail(info);
    QVERIFY(form->studentsWidget->isHidden());
}

// The labels are reused from class to class. Once a class without an intention has hidden this
// one, the next class has to show it again and not merely set its text.
void tst_teacher_window::nextClassShowsTheIntentionAgain()
{
    OrvelTeaClassDetailInfo none = detail("1", 11, 1, 3600);
    none.students.first().intention.clear();
    window->showClassDetail(none);
    QVERIFY(form->labelGoal->isHidden());
    window->showClassDetail(detail("2", 11, 1, 3600));
    QVERIFY(!form->labelGoal->isHidden());
    QCOMPARE(shown(form->labelGoal), QStringLiteral("Intention: Speaking practice"));
}

void tst_teacher_window::clockInStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("clocked in") << 0 << "Attendence" << ":/image/class/icon_attendence.png" << false;
    QTest::newRow("possible") << 1 << "Clock" << ":/image/class/icon_clock.png" << true;
    QTest::newRow("not available") << 2 << "Not_Available" << ":/image/class/icon_not_available.png" << false;
}

void tst_teacher_window::clockInStates()
{
    QFETCH(int, state);
    QFETCH(QString, property);
    QFETCH(QString, picture);
    QFETCH(bool, enabled);
    QPushButton *button = form->btnClock;
    window->setClockStatus(state);
    QCOMPARE(button->property("status").toString(), property);
    QCOMPARE(button->isEnabled(), enabled);
    // A misspelt resource path gives a null pixmap and no error, so the picture is loaded here to
    // prove that it exists.
    QVERIFY(!QPixmap(picture).isNull());
    // The style sheet picks the picture by the property.
    QVERIFY(button->styleSheet().contains(QStringLiteral("[status=\"%1\"]{border-image: url(%2);}").arg(property, picture)));
    // Another value changes nothing.
    window->setClockStatus(5);
    QCOMPARE(button->property("status").toString(), property);
    QCOMPARE(button->isEnabled(), enabled);
}

void tst_teacher_window::downloadStates()
{
    const struct
    {
        int state;
        const char *property;
        const char *text;
        bool enabled;
    } table[] = {{0, "noDownload", "Download", true},
                 {1, "downloading", "Downloading...", false},
                 {2, "hasDownload", "Downloaded", false}};
    // The states run one after another on the same window, so each row also tests the change from
    // the look before it. The unknown state 9 in between must leave the current look in place.
    for (const auto &row : table) {
        window->setDownloadStatus(row.state);
        QCOMPARE(form->btnDownLoad->property("status").toString(), QString::fromLatin1(row.property));
        QCOMPARE(form->btnDownLoad->text(), QString::fromLatin1(row.text));
        QCOMPARE(form->btnDownLoad->isEnabled(), row.enabled);
        window->setDownloadStatus(9);
        QCOMPARE(form->btnDownLoad->property("status").toString(), QString::fromLatin1(row.property));
    }
}

void tst_teacher_window::downloadButtonFollowsTheMaterial()
{
    delete window.data();
    // A fresh window ignores a status before any class is shown.
    window = openWindow();
    form = window->formForTesting();
    QTRY_VERIFY(!controller->isClassListPending() && !controller->isClassDetailPending());
    OrvelTeaClassDetailInfo info = detail("1", 11, 1, 3600);
    OrvelMaterialBaseInfo status = info.material.animation;
    status.status = DOWNLOAD_STATUS_DOWNLOADING;
    // The window's own first list may already have brought a class onto the pane. The button then
    // follows that class's material, so this part applies only while nothing is shown.
    if (form->detailScrollerArea->isHidden()) {
        OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS), status);
        QCOMPARE(form->btnDownLoad->property("status").toString(), QStringLiteral("noDownload"));
    }

    // A file left at this path by an earlier run would make the button start as "Downloaded".
    QFile::remove(info.material.animation.localPath);
    window->showClassDetail(info);
    QVERIFY(!form->btnDownLoad->isHidden());
    QCOMPARE(form->btnDownLoad->text(), QStringLiteral("Download"));

    // The recorder has to be in place before the click, since the request goes out as an event
    // during it.
    PayloadRecorder<OrvelMaterialBaseInfo> download(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL);
    QTest::mouseClick(form->btnDownLoad, Qt::LeftButton);
    QCOMPARE(download.count, 1);
    const OrvelMaterialBaseInfo sent = download.payloads.first();
    QCOMPARE(sent.mainUrl, info.material.animation.mainUrl);
    QCOMPARE(sent.md5, info.material.animation.md5);
    QCOMPARE(sent.localPath, info.material.animation.localPath);
    QCOMPARE(sent.type, MATERIAL_ANIMATION);

    // Status events are matched by the MD5. (The click has started the real download, which may
    // already have reported its own state: another archive's event must leave that alone.)
    const QString before = form->btnDownLoad->text();
    // Same material in every other respect, but with another MD5. Were the event accepted, the
    // button would change to "Downloaded".
    OrvelMaterialBaseInfo other = status;
    other.md5 = "ffffffffffffffffffffffffffffffff";
    other.status = DOWNLOAD_STATUS_DOWNLOADED;
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS), other);
    QCOMPARE(form->btnDownLoad->text(), before);
    // The text is checked right after the dispatch, without returning to the event loop, so the
    // window has to react before dispatch() returns and no queued report from the real download
    // can come in between.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS), status);
    QCOMPARE(form->btnDownLoad->text(), QStringLiteral("Downloading..."));
    status.status = DOWNLOAD_STATUS_DOWNLOADED;
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::ANIMATION_DOWNLOAD_STATUS), status);
    QCOMPARE(form->btnDownLoad->text(), QStringLiteral("Downloaded"));

    // An archive already in place shows "Downloaded", disabled; no main URL hides the button.
    QVERIFY(!TestSupport::writeFile(info.material.animation.localPath, "zip").isEmpty());
    // Another class id but the same archive path, so the file just written counts for this class
    // too. Its being there is what sets the look when a class is shown.
    window->showClassDetail(detail("2", 11, 1, 3600));
    QCOMPARE(form->btnDownLoad->text(), QStringLiteral("Downloaded"));
    QVERIFY(!form->btnDownLoad->isEnabled());
    // Removed again because every class made by detail() points to this path.
    QFile::remove(info.material.animation.localPath);
    OrvelTeaClassDetailInfo bare = detail("3", 11, 1, 3600);
    bare.material.animation.mainUrl.clear();
    window->showClassDetail(bare);
    QVERIFY(form->btnDownLoad->isHidden());
}

// Both times are given in UTC and shown eight hours later: 16:00:00 becomes 00:00:00, and 01:02:03
// becomes 09:02:03.
void tst_teacher_window::clockShowsBeijingTime()
{
    delete window.data();
    // The time is set before the window opens because the labels are checked straight away: they
    // must be right from the start, not only after the first tick of the timer.
    TeacherTestSupport::setNow(QDateTime(QDate(2026, 3, 4), QTime(16, 0, 0), Qt::UTC));
    OrvelTeaScheduleWidget::setClockIntervalForTesting(20);
    window = openWindow();
    form = window->formForTesting();
    QCOMPARE(form->labelClockHour->text(), QStringLiteral("00"));
    QCOMPARE(form->labelClockMin->text(), QStringLiteral("00"));
    QCOMPARE(form->labelClockSecond->text(), QStringLiteral("00"));
    // The window's timer redraws it.
    TeacherTestSupport::setNow(QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3), Qt::UTC));
    // Only the seconds are waited for. The hour and minute are then checked at once, so one tick
    // has to redraw all three labels.
    QTRY_COMPARE(form->labelClockSecond->text(), QStringLiteral("03"));
    QCOMPARE(form->labelClockHour->text(), QStringLiteral("09"));
    QCOMPARE(form->labelClockMin->text(), QStringLiteral("02"));
    // The interval is a static setting and would otherwise carry over to the windows of later
    // tests.
    OrvelTeaScheduleWidget::setClockIntervalForTesting(0);
    QTRY_VERIFY(!controller->isClassListPending() && !controller->isClassDetailPending());
}

// The end is the begin time plus 25 minutes. In that very second the class does not yet count as
// over; one second later the question appears.
void tst_teacher_window::startClass_data()
{
    QTest::addColumn<qint64>("sinceEnd"); // seconds after the selected class's end
    QTest::addColumn<int>("answer");      // -1 no question expected, 0 No, 1 Yes
    QTest::addColumn<bool>("joins");
    QTest::newRow("not over: no question") << qint64(0) << -1 << true;
    QTest::newRow("over, Yes") << qint64(1) << 1 << true;
    QTest::newRow("over, No") << qint64(1) << 0 << false;
}

void tst_teacher_window::startClass()
{
    QFETCH(qint64, sinceEnd);
    QFETCH(int, answer);
    QFETCH(bool, joins);
    OrvelTeaClassInfo row;
    row.id = "5000501";
    row.status = 1;
    row.beginTime = QString::number(kNow);
    row.classDuration = 25;
    // Nothing is clicked in the list: setting it selects the first row by itself and requests that
    // class's details, which is why the next lines wait and then check the selected id.
    window->setClassList({row});
    QTRY_VERIFY(!controller->isClassDetailPending());
    QCOMPARE(window->classListForTesting()->getSelectedClassId(), QStringLiteral("5000501"));
    // The class begins at 10:00 UTC and lasts 25 * 60 = 1500 seconds, so a sinceEnd of 1 puts the
    // clock at 10:25:01.
    TeacherTestSupport::setNowSecs(kNow + 25 * 60 + sinceEnd);

    QStringList asked;
    // Yes is returned only if the question was asked with this window as its parent, so a wrong
    // parent makes the "over, Yes" row fail. The lambda refers to local variables and must not be
    // called after this function; init() removes it before the next test.
    OrvelMessagePresenter::setQuestionHandlerForTesting([&](QWidget *parent, const QString &title, const QString &text) {
        asked << title << text;
        return parent == window.data() && answer == 1;
    });
    PayloadRecorder<QString> join(OrvelEvents::JOIN_CLASS);
    // A disabled button would swallow the click. This one is enabled from the start, so whether
    // the class is joined depends on the question alone.
    QTest::mouseClick(form->btnJoinClass, Qt::LeftButton);
    if (answer < 0)
        QVERIFY(asked.isEmpty());
    else
        QCOMPARE(asked, QStringList({"Tips", "This class is over,do you want to enter the classroom again?"}));
    QCOMPARE(join.payloads, joins ? QList<QString>{"5000501"} : QList<QString>{});
}

// The class began 7200 seconds ago and lasted 1500, so it ended 5700 seconds ago and the click is
// sure to raise the question.
void tst_teacher_window::signOutDuringTheQuestion()
{
    OrvelTeaClassInfo row;
    row.id = "5000501";
    row.status = 1;
    row.beginTime = QString::number(kNow - 7200);
    row.classDuration = 25;
    window->setClassList({row});
    QTRY_VERIFY(!controller->isClassDetailPending());
    // While the question is open a sign-out deletes the window; the answer Yes then joins nothing.
    OrvelMessagePresenter::setQuestionHandlerForTesting([](QWidget *, const QString &, const QString &) {
        OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::APP_LOGOUT_EVENT), QStringLiteral("orvel_login"));
        // Widgets passed to deleteLater() normally live until control is back in the event loop.
        // Sending the deferred deletions here destroys the window while its own click code is
        // still waiting for the answer, so that code must not touch the window afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    });
    PayloadRecorder<QString> join(OrvelEvents::JOIN_CLASS);
    QTest::mouseClick(form->btnJoinClass, Qt::LeftButton);
    // From here on form points to deleted widgets and must not be used.
    QVERIFY(!window);
    QCOMPARE(join.count, 0);
    // cleanup() deletes only the teacher window, which is gone already, so the window that
    // replaced it has to be removed here.
    delete app->viewManager()->currentWindow(); // the sign-in window
}

// An empty id means that no class is selected. A class is shown first, so that hiding the pane is
// a real change and not just its starting state.
void tst_teacher_window::emptySelectionShowsNoClass()
{
    window->showClassDetail(detail("1", 11, 1, 3600));
    QVERIFY(!form->detailScrollerArea->isHidden());
    window->onClassSelected(QString());
    QVERIFY(form->detailScrollerArea->isHidden());
    QVERIFY(!form->emptyLabel->isHidden());
    QCOMPARE(form->emptyLabel->text(), QStringLiteral("No Class"));
}

// The 64-pixel square is scaled to 100 by 100 and cut to a circle. The corner lies about 71 pixels
// from the centre, outside the radius of 50, so it is transparent; the middle keeps the exact red,
// since PNG loses nothing.
void tst_teacher_window::avatarIsRound()
{
    QImage square(64, 64, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString path = TestSupport::testTmpDir() + "/avatar.png";
    QVERIFY(square.save(path));
    window->setAvatar(path);
    QImage round = form->labelAvatar->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(round.size(), QSize(100, 100));
    QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
    QCOMPARE(QColor(round.pixel(50, 50)), QColor(Qt::red));
    // A file that cannot be loaded must clear the picture: the middle turns transparent instead of
    // keeping the previous red avatar.
    window->setAvatar(TestSupport::testTmpDir() + "/missing.png");
    round = form->labelAvatar->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(qAlpha(round.pixel(50, 50)), 0);
}

void tst_teacher_window::realBoxesShowPlainText()
{
    // The real boxes (no test handler): the text is plain; Yes answers true, No false.
    const auto answerWith = [](QMessageBox::StandardButton button, Qt::TextFormat *format, QString *text) {
        // The boxes block in an event loop of their own until they are closed, so the answer has
        // to be scheduled before the box opens. The timer then fires inside that loop and finds
        // the box as the active modal widget. The pointers stay valid because the caller is still
        // waiting there.
        QTimer::singleShot(0, [=] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            *format = box->textFormat();
            *text = box->text();
            // The click closes the box, so its format and text are read first. It also requires
            // the box to offer the expected button.
            box->button(button)->click();
        });
    };
    // Starts as a value other than the expected one, so a plain result must have come from the
    // box.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    answerWith(QMessageBox::Ok, &format, &text);
    OrvelMessagePresenter::information(nullptr, "Tips", "<b>closed</b>");
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("<b>closed</b>"));
    answerWith(QMessageBox::Yes, &format, &text);
    QVERIFY(OrvelMessagePresenter::question(window, "Tips", "<i>over</i>?"));
    QCOMPARE(format, Qt::PlainText);
    answerWith(QMessageBox::No, &format, &text);
    QVERIFY(!OrvelMessagePresenter::question(window, "Tips", "over?"));
}

QTEST_MAIN(tst_teacher_window)
#include "tst_teacher_window.moc"
