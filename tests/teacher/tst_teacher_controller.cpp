// The teacher schedule controller against the stand-in service (teacher edition, role 0), with the
// real teacher window bound. Ticks are driven by hand; the timer itself is checked once.
#include "ListFailureRows.h"
#include "TeacherTestSupport.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelLiveClassController.h"
#include "controller/OrvelTeaScheduleController.h"
#include "model/OrvelTeaScheduleModel.h"
#include "utils/OrvelIniValue.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/teacher/OrvelTeaClassListDelegate.h"
#include "view/schedule/teacher/OrvelTeaScheduleForm.h"
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "OvLiveEngineManager.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include "utils/OrvelHelper.h"

#include <QtTest>

#include <algorithm>

using TeacherTestSupport::PayloadRecorder;

namespace {
// Faults are set with the full path, "/NV1" included, while these short forms serve for counting
// requests and for setting answers. The tests compare the full path of a recorded request
// separately, so a request to the wrong base does not pass unnoticed.
const char kList[] = "/PcTeacher/getScheduleByDay";
const char kCheck[] = "/Teachers/checkClock";
const char kClockIn[] = "/Teachers/clockIn";
const char kDetails[] = "/PcTeacher/getClassInfo";
const char kToken[] = "/PcTeacher/fastLandToken";
const QString kHexToken = QStringLiteral("0123456789abcdef0123456789abcdef");

QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;
// Passes each message on to the handler that was installed before, so the test log still shows it
// while g_log keeps a copy. The null check covers a message that arrives before that handler has
// been stored.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_log << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
} // namespace

// Drives one application for the whole run: a test opens the window through the view event, calls
// the controller or clicks a button, and then compares what the service recorded, what the model
// holds and what the window shows. Controller, model and tick counter outlive each test, so init()
// puts the shared state back and cleanup() lets requests finish before the next test begins.
class tst_teacher_controller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openingFetchesListAndClockAndTicksFollow();
    void pendingCheckIsCancelledByTheNextTick();
    void clockedIn_data();
    void clockedIn();
    void twoClicksSendTwoClockIns();
    void clockInFailureShowsTheServiceText();
    void lastSelectedClassWins();
    void answerAfterTheWindowClosedFillsOnlyTheModel();
    void hungServiceIsGivenUp_data();
    void hungServiceIsGivenUp();
    void listFailures_data();
    void listFailures();
    void tokenLinks_data();
    void tokenLinks();
    void tokenAnswerAfterTwoClicksOpensOnlyTheMemo();
    void windowEvents();
    void logsHoldIdsNotAnswers();

private:
    OrvelTeaScheduleWidget *openWindow();
    // Counts from the last clearRequests(), which init() calls as its final step. A test's numbers
    // therefore include the requests that opening the window sends, but not those of the sign-in.
    int sent(const char *path) const { return standin.requestsTo(QString::fromLatin1(path)).size(); }
    void waitIdle();
    void tickToMultipleOf12();

    StandInService standin;
    std::unique_ptr<OrvelApp> app;
    // Borrowed from the facade and not deleted here. Both are looked up once in initTestCase() and
    // used by every test after it.
    OrvelTeaScheduleController *controller = nullptr;
    OrvelTeaScheduleModel *model = nullptr;
    UrlCatcher catcher;
};

void tst_teacher_controller::initTestCase()
{
    // The service has to be running before the deploy settings are pointed at it, and both have to
    // be in place before the application is built. A failed check here keeps QtTest from running
    // any of the test functions.
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    OvLiveEngineManager::instance().setLiveEngineType(2);
    // The texts checked here are the English ones; the settings controller applies the saved language.
    OrvelHelper::setLanguage(QStringLiteral("EN_US"));
    app = std::make_unique<OrvelApp>();
    app->registerModels();
    app->registerControllers();
    controller = dynamic_cast<OrvelTeaScheduleController *>(OrvelAppFacade::instance().getController("orvel_tea_schedule"));
    model = dynamic_cast<OrvelTeaScheduleModel *>(OrvelAppFacade::instance().getModel("orvel_tea_schedule"));
    QVERIFY(controller && model);
    // Links the program opens through QDesktopServices end up in the catcher instead of a browser.
    // The handler is registered for the whole process, so cleanupTestCase() has to take it off
    // again while the catcher still exists.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
}

void tst_teacher_controller::init()
{
    QVERIFY(standin.reset());
    OrvelSessionData::instance().setInClass(false);
    QVERIFY(TeacherTestSupport::signInTeacher());
    catcher.urls.clear();
    // A 0 left by an earlier clock-in would stop the checks in the next test. The value 2 is
    // neither that nor the 1 of a clock-in still to be done, so a later 0 or 1 must come from an
    // answer of the running test. The two links are emptied for a like reason: a stored link opens
    // without asking for a token.
    model->setClockStatus(2);
    model->setMemoUrl(QString());
    model->setMemberCenterUrl(QString());
    // Zero brings back the usual values, for instance the interval of 10000 ms that the first test
    // reads from the timer.
    OrvelTeaScheduleController::setCheckIntervalForTesting(0);
    OrvelTeaScheduleController::setRequestLimitForTesting(0);
    // The handler set by the clock-in failure test writes to a list local to that test, so it must
    // not stay in place for the tests that follow.
    OrvelMessagePresenter::setHandlerForTesting({});
    // Comes last, so that nothing sent during the sign-in above is counted by the test.
    QVERIFY(standin.clearRequests());
}

void tst_teacher_controller::cleanup()
{
    // QtTest calls this after a failed test too, so a window may or may not be left. It goes
    // first, which ends its ticking; then held requests are released. In the other order,
    // waitIdle() would sit on a held request until its time-out.
    if (QWidget *window = app->viewManager()->currentWindow())
        delete window;
    QVERIFY(standin.releaseHangs());
    waitIdle();
}

void tst_teacher_controller::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    app.reset();
}

void tst_teacher_controller::waitIdle()
{
    // Runs the event loop until none of the five kinds of request is pending. On a time-out the
    // macro returns from this helper only: the test is marked as failed, but its next lines still
    // run.
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isClassListPending() && !controller->isClassDetailPending()
                                 && !controller->isClockCheckPending() && !controller->isTokenPending()
                                 && !controller->isClockInPending(),
                             15000);
}

OrvelTeaScheduleWidget *tst_teacher_controller::openWindow()
{
    // The window is read straight after the dispatch, so the view change has to happen within that
    // call. The result is null when the current window is of another type. The caller may delete
    // the window; otherwise cleanup() does.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::CHANGE_VIEW_EVENT), QStringLiteral("orvel_tea_schedule"));
    return qobject_cast<OrvelTeaScheduleWidget *>(app->viewManager()->currentWindow());
}

// Ticks until the next tick is one that fetches the list (the counter runs for the whole run).
void tst_teacher_controller::tickToMultipleOf12()
{
    // Needs an open window, because without one a tick leaves the counter alone and the loop would
    // not end. With the counter at 5, seven ticks bring it to 12; at a multiple of 12 nothing is
    // sent. Waiting after each tick lets its check finish instead of being cancelled by the next
    // one.
    while (controller->tickCountForTesting() % 12 != 0) {
        controller->onCheckTimer();
        waitIdle();
    }
}

void tst_teacher_controller::openingFetchesListAndClockAndTicksFollow()
{
    // A QPointer turns null when its window is deleted, so the later delete and reopening leave no
    // stale address behind.
    QPointer<OrvelTeaScheduleWidget> window = openWindow();
    QVERIFY(window);
    QCOMPARE(controller->checkTimerForTesting()->interval(), 10000);
    // One handler while the window is open and none after it is deleted. If closing left the
    // handler behind, a reopened window would fetch the list twice for one refresh event.
    QCOMPARE(NxEventDispatcher::instance().handleCount("REFRESH_SCHEDULE"), 1);
    // Both at once, before any answer.
    QCOMPARE(int(controller->isClassListPending()) + int(controller->isClockCheckPending()), 2);
    QTRY_COMPARE(sent(kList), 1);
    QTRY_COMPARE(sent(kCheck), 1);
    QCOMPARE(standin.requestsTo(kList).first().path, QStringLiteral("/NV1/PcTeacher/getScheduleByDay"));
    waitIdle();
    QCOMPARE(model->getClassList().size(), 6);
    QCOMPARE(model->getClockStatus(), 1);
    // The list chose the first booked class and its details followed.
    QTRY_COMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000501"));
    // The avatar is fetched, stored under app/avatar and shown.
    const QString avatar = OrvelSessionData::instance().getSelfUser()->avatarLocalPath;
    QTRY_COMPARE(OrvelIniValue::getNormalValue("app/avatar").toString(), avatar);
    QCOMPARE(window->formForTesting()->labelSelfName->text(), OrvelSessionData::instance().getSelfUser()->nickname);

    // The first tick of the run fetches the list again, then every 12th; each tick checks.
    tickToMultipleOf12();
    const int lists = sent(kList);
    const int checks = sent(kCheck);
    // The counter starts at a multiple of 12, so passes 0 and 12 fetch the list and the eleven
    // between them do not: two lists for 13 ticks. Each pass waits for its answer, which is why
    // all 13 also send a check.
    for (int tick = 0; tick < 13; ++tick) {
        controller->onCheckTimer();
        waitIdle();
    }
    QCOMPARE(sent(kList), lists + 2);
    QCOMPARE(sent(kCheck), checks + 13);

    // A tick while the list is still on its way sends no second list.
    tickToMultipleOf12();
    // The 13 ticks left the counter one past a multiple, and the 11 that bring it to the next one
    // fetch no list, so the count is still lists + 2. The held request makes it lists + 3, and the
    // tick after it, though due to fetch, adds nothing.
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/getScheduleByDay"}, {"hang", true}, {"count", 1}}));
    controller->requestClassList();
    QTRY_COMPARE(sent(kList), lists + 3);
    controller->onCheckTimer();
    QCOMPARE(sent(kList), lists + 3);
    QVERIFY(standin.releaseHangs());
    waitIdle();

    // The real timer ticks with the shortened interval, and stops with the window.
    delete window.data();
    QVERIFY(!controller->checkTimerForTesting());
    QCOMPARE(NxEventDispatcher::instance().handleCount("REFRESH_SCHEDULE"), 0);
    // Set before the window opens, since the new window's timer starts with this interval. The
    // check further down asks for at least three more ticks, because the event loop may deliver
    // more of them before it looks.
    OrvelTeaScheduleController::setCheckIntervalForTesting(40);
    window = openWindow();
    QCOMPARE(controller->checkTimerForTesting()->interval(), 40);
    const int ticks = controller->tickCountForTesting();
    QTRY_VERIFY(controller->tickCountForTesting() >= ticks + 3);
    delete window.data();
    waitIdle();
    const int after = controller->tickCountForTesting();
    controller->onCheckTimer(); // no window: nothing, the counter stays
    QCOMPARE(controller->tickCountForTesting(), after);
}

void tst_teacher_controller::pendingCheckIsCancelledByTheNextTick()
{
    // Holds just the first check. The first tick cancels it and sends none, and the second tick
    // sends a new one that is answered with 1. So after a check that hangs, one tick passes
    // without a request.
    QVERIFY(standin.setFault({{"path", "/NV1/Teachers/checkClock"}, {"hang", true}, {"count", 1}}));
    openWindow();
    QTRY_COMPARE(sent(kCheck), 1);
    QVERIFY(controller->isClockCheckPending());
    controller->onCheckTimer();
    QVERIFY(!controller->isClockCheckPending());
    // Gives a request sent by mistake time to reach the service; without the wait, the count would
    // prove little.
    QTest::qWait(100);
    QCOMPARE(sent(kCheck), 1); // that tick sent none
    controller->onCheckTimer();
    QTRY_COMPARE(sent(kCheck), 2);
    QTRY_COMPARE(model->getClockStatus(), 1);
}

void tst_teacher_controller::clockedIn_data()
{
    QTest::addColumn<bool>("byClockIn");
    QTest::newRow("answer says checked in") << false;
    QTest::newRow("clock-in sent") << true;
}

void tst_teacher_controller::clockedIn()
{
    QFETCH(bool, byClockIn);
    // Has to be set before the window opens, as opening it already sends the first check. In the
    // other row the usual answer leaves the clock-in open, and the click brings the state to 0.
    if (!byClockIn)
        QVERIFY(standin.setAnswerData(kCheck, QJsonObject{{"has_checked_in", true}, {"attendance", "enable"}}));
    OrvelTeaScheduleWidget *window = openWindow();
    QPushButton *button = window->formForTesting()->btnClock;
    waitIdle();
    if (byClockIn) {
        QCOMPARE(button->property("status").toString(), QStringLiteral("Clock"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(sent(kClockIn), 1);
        QCOMPARE(standin.requestsTo(kClockIn).first().method, QStringLiteral("POST"));
        waitIdle();
    }
    QCOMPARE(model->getClockStatus(), 0);
    QCOMPARE(button->property("status").toString(), QStringLiteral("Attendence"));
    QVERIFY(!button->isEnabled());

    // No check for the rest of the run; every tick shows the clocked-in look again.
    const int checks = sent(kCheck);
    // Changes the look of the window only; the model still holds 0. The tick therefore has to take
    // the look from the model, and it does so within the call, as the check below does not wait.
    window->setClockStatus(1);
    controller->onCheckTimer();
    QCOMPARE(button->property("status").toString(), QStringLiteral("Attendence"));
    controller->onCheckTimer();
    controller->checkClockStatus();
    QTest::qWait(100);
    QCOMPARE(sent(kCheck), checks);
    QVERIFY(!controller->isClockCheckPending());
}

void tst_teacher_controller::twoClicksSendTwoClockIns()
{
    // The service holds the first one; the second is answered.
    QVERIFY(standin.setFault({{"path", "/NV1/Teachers/clockIn"}, {"hang", true}, {"count", 1}}));
    OrvelTeaScheduleWidget *window = openWindow();
    waitIdle();
    QPushButton *button = window->formForTesting()->btnClock;
    QVERIFY(button->isEnabled());
    // The first request is held, so no answer can disable the button between the two clicks. The
    // second answer then sets the state to 0, while the pending flag stays up until the first
    // request has ended as well.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(sent(kClockIn), 2);
    QTRY_COMPARE(model->getClockStatus(), 0);
    // The first is still on its way: its answer must not be taken for a later one's.
    QVERIFY(controller->isClockInPending());
    QVERIFY(standin.releaseHangs());
    waitIdle();
    QVERIFY(!controller->isClockInPending());
}

void tst_teacher_controller::clockInFailureShowsTheServiceText()
{
    QStringList boxes;
    // One message adds three entries: title, text and "1" when it has no parent window. A size of
    // 3 thus means exactly one message, and the text must arrive with its tags unchanged.
    OrvelMessagePresenter::setHandlerForTesting(
        [&](QWidget *parent, const QString &title, const QString &text) { boxes << title << text << QString::number(parent == nullptr); });
    QVERIFY(standin.setFault({{"path", "/NV1/Teachers/clockIn"}, {"errorCode", 500},
                              {"errorMsg", "<b>clock-in closed</b>"}, {"count", 1}}));
    OrvelTeaScheduleWidget *window = openWindow();
    waitIdle();
    controller->clockIn();
    QTRY_COMPARE(boxes.size(), 3);
    QCOMPARE(boxes, QStringList({"Tips", "<b>clock-in closed</b>", "1"}));
    QCOMPARE(model->getClockStatus(), 1); // the state stays
    QCOMPARE(window->formForTesting()->btnClock->property("status").toString(), QStringLiteral("Clock"));
}

void tst_teacher_controller::lastSelectedClassWins()
{
    OrvelTeaScheduleWidget *window = openWindow();
    QTRY_COMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000501"));
    waitIdle();
    // The delay keeps each answer back long enough for the next class to be asked for meanwhile.
    // Two requests are expected after the first call: the window's own for 5000501 and the one for
    // 5000530. An empty id from the model means that class was not stored.
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/getClassInfo"}, {"delayMs", 300}, {"count", 3}}));
    // Classes of a later day that nothing else fetches.
    controller->requestClassDetail("5000530");
    QTRY_COMPARE(sent(kDetails), 2);
    controller->requestClassDetail("5000531");
    controller->requestClassDetail("5000532");
    waitIdle();
    QCOMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000532"));
    QVERIFY(model->getClassDetail("5000530").id.isEmpty());
    QVERIFY(model->getClassDetail("5000531").id.isEmpty());
    QCOMPARE(model->getClassDetail("5000532").id, QStringLiteral("5000532"));
    // A cancelled request may still reach the service after the next one: look for the last class's.
    const auto details = standin.requestsTo(kDetails);
    QVERIFY(std::any_of(details.cbegin(), details.cend(),
                        [](const StandInService::Request &r) { return r.field("cid") == QLatin1String("5000532"); }));

    // A failed details answer leaves the pane as it is.
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/getClassInfo"}, {"errorCode", 500}, {"count", 1}}));
    controller->requestClassDetail("5000530");
    waitIdle();
    QCOMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000532"));
}

void tst_teacher_controller::hungServiceIsGivenUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("class list") << kList;
    QTest::newRow("class details") << kDetails;
}

void tst_teacher_controller::hungServiceIsGivenUp()
{
    QFETCH(QString, path);
    QPointer<OrvelTeaScheduleWidget> window = openWindow();
    QTRY_COMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000501"));
    waitIdle();
    // Shortened after the opening requests have finished, so that the limit of 300 ms applies to
    // the held request and not to them.
    OrvelTeaScheduleController::setRequestLimitForTesting(300);
    QVERIFY(standin.setFault({{"path", "/NV1" + path}, {"hang", true}, {"count", 1}}));
    PayloadRecorder<QString> logout(OrvelEvents::APP_LOGOUT_EVENT);
    // Asks for a class other than the one shown, so that a late success can be seen: the pane
    // changes from 5000501 to 5000502.
    const auto ask = [&] {
        if (path == QLatin1String(kList))
            controller->requestClassList();
        else
            controller->requestClassDetail("5000502");
    };
    const int before = sent(qPrintable(path));
    ask();
    QTRY_COMPARE(sent(qPrintable(path)), before + 1);
    // Given up as a time-out while the service still holds it: no sign-out, the window stays as it is.
    QTRY_VERIFY(!controller->isClassListPending() && !controller->isClassDetailPending());
    QVERIFY(logout.payloads.isEmpty());
    QVERIFY(window);
    QCOMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000501"));
    // The next one goes out and is answered (with the usual limit: a loaded machine may take longer
    // than the short one to answer).
    OrvelTeaScheduleController::setRequestLimitForTesting(0);
    ask();
    QTRY_COMPARE(sent(qPrintable(path)), before + 2);
    waitIdle();
    if (path == QLatin1String(kDetails))
        QCOMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000502"));
    QVERIFY(standin.releaseHangs());
}

void tst_teacher_controller::answerAfterTheWindowClosedFillsOnlyTheModel()
{
    QPointer<OrvelTeaScheduleWidget> window = openWindow();
    waitIdle();
    // The delay lets the window be deleted while the list is still on its way. The model takes the
    // single class 777 and announces it, but with no window to select a class no further details
    // are asked for, and their count stays at 1.
    QVERIFY(standin.setAnswerData(kList, QJsonArray{QJsonObject{{"id", "777"}, {"status", "1"}}}));
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/getScheduleByDay"}, {"delayMs", 300}, {"count", 1}}));
    QSignalSpy updated(model, &OrvelTeaScheduleModel::onClassListUpdated);
    controller->requestClassList();
    delete window.data();
    waitIdle();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(model->getClassList().size(), 1);
    QCOMPARE(model->getClassList().first().id, QStringLiteral("777"));
    QCOMPARE(sent(kDetails), 1); // only the one of the window's own first list

    // An empty list still announces the update.
    QVERIFY(standin.setAnswerData(kList, QJsonArray()));
    controller->requestClassList();
    waitIdle();
    QCOMPARE(updated.count(), 2);
    QVERIFY(model->getClassList().isEmpty());
}

void tst_teacher_controller::listFailures_data()
{
    addListFailureRows();
}

void tst_teacher_controller::listFailures()
{
    QFETCH(QString, failure);
    QFETCH(bool, inClass);
    QFETCH(bool, signedOut);
    QPointer<OrvelTeaScheduleWidget> window = openWindow();
    QTRY_COMPARE(window->formForTesting()->classId->text(), QStringLiteral("5000501"));
    waitIdle();
    OrvelSessionData::instance().setInClass(inClass);

    const QString path = QStringLiteral("/NV1/PcTeacher/getScheduleByDay");
    if (failure != QLatin1String("refused")) {
        QVERIFY2(standin.setNamedFailure(failure, path), qPrintable(standin.errorString()));
    } else {
        // A refused connection cannot come from a running service, so this row loads a copy of the
        // deploy file in which only the teacher host is changed, to a local port where no listener
        // is expected. QFile::copy() does not overwrite, hence the removal first, and sync()
        // writes the change before the file is loaded.
        const QString dead = TestSupport::testTmpDir() + QStringLiteral("/dead-deploy.ini");
        QFile::remove(dead);
        QVERIFY(QFile::copy(TestSupport::testTmpDir() + QStringLiteral("/tarvo-deploy.ini"), dead));
        QSettings ini(dead, QSettings::IniFormat);
        ini.setValue(QStringLiteral("hosts/teacher_api"), QStringLiteral("http://127.0.0.1:1"));
        ini.sync();
        QVERIFY(DeployStandIn::load(dead));
    }

    PayloadRecorder<QString> logout(OrvelEvents::APP_LOGOUT_EVENT);
    controller->requestClassList();
    QTRY_VERIFY(!controller->isClassListPending());
    // Put back before the checks, because a failing check leaves the function at once and the next
    // test would otherwise start with the dead host or as if still in class.
    QVERIFY(DeployStandIn::use(standin));
    OrvelSessionData::instance().setInClass(false);
    if (signedOut) {
        QCOMPARE(logout.payloads, QList<QString>{"orvel_login"});
        QTRY_VERIFY(!window); // the view manager replaced the window with the sign-in window
    } else {
        QCOMPARE(logout.count, 0);
        QVERIFY(window);
        QCOMPARE(window->formForTesting()->classListWidget->count(), 6); // the list stays
    }
}

void tst_teacher_controller::tokenLinks_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("token");       // as it must appear in the links
    QTest::addColumn<QString>("classInLink");
    QTest::newRow("hex token, numeric id") << QJsonObject{{"fastland_id", kHexToken}} << "123" << kHexToken << "123";
    QTest::newRow("no fastland_id: empty token") << QJsonObject{} << "123" << "" << "123";
    // Both values contain characters that would change the link. Encoded, "1&cid=2" becomes
    // "1%26cid%3D2" and stays one value; left as it is, it would add a second cid to the query.
    QTest::newRow("token and id are query values")
        << QJsonObject{{"fastland_id", "a&url=http://evil/#x y"}} << "1&cid=2"
        << "a%26url%3Dhttp%3A%2F%2Fevil%2F%23x%20y" << "1%26cid%3D2";
}

void tst_teacher_controller::tokenLinks()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, classId);
    QFETCH(QString, token);
    QFETCH(QString, classInLink);
    QVERIFY(standin.setAnswerData(kToken, answer));
    const QString web = standin.httpBase();
    // The memo link is the login link with the page added as url. For class 123 it ends in
    // "/teacher/tplus?cid=123", with the question mark and equals sign of that inner address not
    // encoded. The encoded form of the opened link is compared, since a decoded one would hide
    // such differences.
    const QString login = web + "/Web/Index/fast_login_tch?token=" + token;
    const QString memo = login + "&url=" + web + "/teacher/tplus?cid=" + classInLink;

    controller->openMemo(classId);
    QTRY_COMPARE(catcher.urls.size(), 1);
    QCOMPARE(QString::fromLatin1(catcher.urls.at(0).toEncoded()), memo);
    QCOMPARE(sent(kToken), 1);
    QCOMPARE(standin.requestsTo(kToken).first().path, QStringLiteral("/NV1/PcTeacher/fastLandToken"));

    // Both links are stored: later clicks of the run open them without a new token.
    controller->openMemberCenter();
    controller->openMemo(classId);
    QCOMPARE(catcher.urls.size(), 3);
    QCOMPARE(QString::fromLatin1(catcher.urls.at(1).toEncoded()), login);
    QCOMPARE(QString::fromLatin1(catcher.urls.at(2).toEncoded()), memo);
    QTest::qWait(100);
    QCOMPARE(sent(kToken), 1);
}

void tst_teacher_controller::tokenAnswerAfterTwoClicksOpensOnlyTheMemo()
{
    QVERIFY(standin.setAnswerData(kToken, QJsonObject{{"fastland_id", kHexToken}}));
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/fastLandToken"}, {"delayMs", 200}, {"count", 1}}));
    // The second click comes while the token is still on its way. It sends no request of its own
    // but replaces what will be opened, so one answer opens one page, that of the later click.
    controller->openMemberCenter();
    controller->openMemo("5000501");
    waitIdle();
    QCOMPARE(sent(kToken), 1);
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(catcher.urls.first().toEncoded().endsWith("/teacher/tplus?cid=5000501"));

    // A failed token opens nothing and stores nothing.
    model->setMemoUrl(QString());
    model->setMemberCenterUrl(QString());
    QVERIFY(standin.setFault({{"path", "/NV1/PcTeacher/fastLandToken"}, {"errorCode", 500}, {"count", 1}}));
    controller->openMemberCenter();
    waitIdle();
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(model->getMemberCenterUrl().isEmpty());
}

void tst_teacher_controller::windowEvents()
{
    OrvelTeaScheduleWidget *window = openWindow();
    window->show();
    waitIdle();
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::SCHEDULE_SHOW_MIN));
    QVERIFY(window->windowState() & Qt::WindowMinimized);
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::SCHEDULE_SHOW_MAX));
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));

    const int lists = sent(kList);
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::REFRESH_SCHEDULE));
    QTRY_COMPARE(sent(kList), lists + 1);

    // Start Class of the shown class hands its id on.
    waitIdle();
    PayloadRecorder<QString> join(OrvelEvents::JOIN_CLASS);
    controller->joinClass("5000501");
    QCOMPARE(join.payloads, QList<QString>{"5000501"});
    // The live class joins it for real: its answer (logged by the live class) must not fall into
    // the next test.
    auto *live = dynamic_cast<OrvelLiveClassController *>(OrvelAppFacade::instance().getController(OrvelViewIds::LIVE_CLASS));
    QVERIFY(live);
    QTRY_VERIFY_WITH_TIMEOUT(!live->isJoinPending(), 15000);
}

void tst_teacher_controller::logsHoldIdsNotAnswers()
{
    g_log.clear();
    // Installed before the window opens, so the log lines of its first requests are caught, and
    // taken off before the checks, whose own output does not belong in the text searched.
    g_previousHandler = qInstallMessageHandler(captureLog);
    openWindow();
    waitIdle();
    QTRY_VERIFY(model->classDetailCount() > 0);
    waitIdle();
    qInstallMessageHandler(g_previousHandler);
    const QString joined = g_log.join('\n');
    // The sample student's name and contact, which both answers carry.
    const OrvelTeaClassDetailInfo details = model->getClassDetail("5000501");
    QVERIFY(!details.students.isEmpty());
    const OrvelTeaStudentDetailInfo student = details.students.first();
    for (const QString &secret : {student.nickname, student.email, student.qq, details.teacher.email}) {
        // An empty string is found in any text, so an empty sample value would look like a leak in
        // the next check. This one names the real cause.
        QVERIFY(!secret.isEmpty());
        QVERIFY2(!joined.contains(secret), qPrintable(g_log.filter(secret).join('\n')));
    }
    // Shows that the log was caught at all; with an empty log the checks above would pass without
    // proving anything.
    QVERIFY(joined.contains("5000501"));
    QVERIFY(joined.contains("classes: 6"));
}

QTEST_MAIN(tst_teacher_controller)
#include "tst_teacher_controller.moc"
