// The student schedule controller against the stand-in service, with the real home window bound.
#include "EventRecorder.h"
#include "ListFailureRows.h"
#include "ScheduleTestSupport.h"
#include "UrlCatcher.h"

#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelStuScheduleController.h"
#include "model/OrvelStuScheduleModel.h"
#include "utils/OrvelIniValue.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/schedule/OrvelScheduleClock.h"
#include "view/schedule/student/OrvelBannerLabel.h"
#include "view/schedule/student/OrvelClassDetailItem.h"
#include "view/schedule/student/OrvelClassDetailWidget.h"
#include "view/schedule/student/OrvelMaxNoticeView.h"
#include "view/schedule/student/OrvelNotice.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"
#include "view/schedule/student/OrvelTimeLabelList.h"

#include "OvLiveEngineManager.h"
#include "utils/OrvelViewIds.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QTextBrowser>
#include <QPushButton>
#include <QUrlQuery>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>


class tst_schedule_controller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bindingLoadsTheWeekAndRefreshesWhileBound();
    void dayCountFailures_data();
    void dayCountFailures();
    void dayNotFoundEmptiesTheCards();
    void lastSelectedDayWins();
    void dayCountAnswerKeepsTheSelectedDay();
    void windowSizeEvents();
    void listAnswersReachTheWindow_data();
    void listAnswersReachTheWindow();
    void onlyTheOwnAvatarIsTaken();
    void hungServiceDoesNotBlockRefresh();
    void webPages_data();
    void webPages();
    void appraisalCompletes();
    void joinFromACard();
    void currentNoticeSurvivesSignOut();
    void otherRolesRequestNothing();
    void floodedAnswersAreCut();

private:
    OrvelStuScheduleWidget *openWindow();
    QString requestDate(const StandInService::Request &request) const;

    StandInService standin;
    std::unique_ptr<OrvelApp> app;
    // Looked up in the facade by initTestCase and not deleted here. Both pointers stop being
    // usable once cleanupTestCase resets app.
    OrvelStuScheduleController *controller = nullptr;
    OrvelStuScheduleModel *model = nullptr;
    // Takes the place of the browser: addresses the program opens are collected in urls, where the
    // tests compare them.
    UrlCatcher catcher;
};

// The order matters: the service has to run before deploy can write its address, and the addresses
// are loaded before the program and its controllers are created.
void tst_schedule_controller::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(ScheduleTestSupport::deploy(standin));
    OvLiveEngineManager::instance().setLiveEngineType(2);
    app = std::make_unique<OrvelApp>();
    app->registerModels();
    app->registerControllers();
    // A missing controller and one of another type both give null here, and the check below stops
    // the run before a test can use it.
    controller = dynamic_cast<OrvelStuScheduleController *>(
        OrvelAppFacade::instance().getController(OrvelViewIds::STU_SCHEDULE));
    model = dynamic_cast<OrvelStuScheduleModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::STU_SCHEDULE));
    QVERIFY(controller && model);
    // QDesktopServices calls the slot by its name. Without these handlers the tests would open
    // real browser windows and could not see the addresses.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("file", &catcher, "open");
}

// The service is reset before the sign-in, because signing in sends it a real request. The former
// user is removed first, so a test that signed in with another role does not affect the next one.
void tst_schedule_controller::init()
{
    QVERIFY(standin.reset());
    OrvelSessionData::instance().removeSelfUser();
    OrvelSessionData::instance().setInClass(false);
    QVERIFY(ScheduleTestSupport::signInStudent());
    catcher.urls.clear();
    // Drops the short intervals and time limits that a test may have set. Tests that need their
    // own values set them before they open the window.
    controller->setTiming({});
}

// Runs after a failed test too, where a check has returned early and left the window open.
void tst_schedule_controller::cleanup()
{
    // The handler set in currentNoticeSurvivesSignOut refers to local variables of that test, so
    // it must not stay installed after the test returns.
    OrvelMessagePresenter::setDialogHandlerForTesting({});
    // The window goes before the wait: closing it stops the refresh timer, which could otherwise
    // start a new request while the old ones are being waited for.
    if (QWidget *window = app->viewManager()->currentWindow())
        delete window;
    QTRY_VERIFY_WITH_TIMEOUT(!controller->isDateListPending() && !controller->isClassDetailPending(), 15000);
}

// The handlers are taken out while catcher still exists, since QDesktopServices keeps a plain
// pointer to it.
void tst_schedule_controller::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    app.reset();
}

// Opens the window as the program does, through the view event. The window is current as soon as
// dispatch returns, so no wait is needed; the result is null if the current window is of another
// type. Cleanup deletes it unless the test has done so.
OrvelStuScheduleWidget *tst_schedule_controller::openWindow()
{
    OrvelEvents::dispatch(OrvelEvents::CHANGE_VIEW_EVENT, OrvelViewIds::STU_SCHEDULE);
    return qobject_cast<OrvelStuScheduleWidget *>(app->viewManager()->currentWindow());
}

// Gives the day of a class request as the text of its midnight in seconds, the form in which the
// tests compare it. A request without a date gives an empty string.
QString tst_schedule_controller::requestDate(const StandInService::Request &request) const
{
    return QUrlQuery(request.query).queryItemValue(QStringLiteral("date"));
}

// Follows one window from opening to closing: the first answers fill it, the timer repeats the
// day-count request, and deleting the window ends both the timer and the event subscription.
void tst_schedule_controller::bindingLoadsTheWeekAndRefreshesWhileBound()
{
    // The first value is the refresh interval in milliseconds, short enough here for several
    // refreshes within one QTRY wait.
    controller->setTiming({150, 0});
    QPointer<OrvelStuScheduleWidget> window = openWindow();
    QVERIFY(window);
    QVERIFY(controller->refreshTimerForTesting());
    QCOMPARE(controller->refreshTimerForTesting()->interval(), 150);
    // Exactly one handler while the window is bound and none after it is gone; a leftover would
    // make a later window refresh twice for one event.
    QCOMPARE(NxEventDispatcher::instance().handleCount("REFRESH_SCHEDULE"), 1);

    // The first answer selects today; the strip shows today's week and asks for today's classes.
    const uint today = uint(OrvelScheduleClock::todayMidnightSecs());
    QTRY_COMPARE(controller->getSelectedDate(), today);
    QTRY_VERIFY(!standin.requestsTo("/PcStudents/getBookedClass").isEmpty());
    QCOMPARE(requestDate(standin.requestsTo("/PcStudents/getBookedClass").first()), QString::number(today));
    QCOMPARE(window->weekStripForTesting()->cellCount(), 7);
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    // The sample day has six classes, five booked and one completed. Only the sum is waited for,
    // and the completed card is then checked by its id.
    QTRY_COMPARE(cards->bookedCards().size() + cards->completedCards().size(), 6);
    QCOMPARE(cards->completedCards().size(), 1);
    QCOMPARE(cards->completedCards().first()->getData().id, QStringLiteral("5000500"));
    QTRY_COMPARE(model->getNoticeList().size(), 4);
    QTRY_COMPARE(model->getBannerList().size(), 3);
    QCOMPARE(standin.requestsTo("/Public/allNotice").size(), 1);
    QCOMPARE(standin.requestsTo("/Public/bannerList").size(), 1);

    // The avatar is fetched, stored under app/avatar and shown.
    const QString avatar = OrvelSessionData::instance().getSelfUser()->avatarLocalPath;
    QTRY_COMPARE(OrvelIniValue::getNormalValue("app/avatar").toString(), avatar);
    QVERIFY(!window->formForTesting()->labelUserHead->pixmap(Qt::ReturnByValue).isNull());

    // Refreshes follow every interval while the window is bound...
    QTRY_VERIFY(standin.requestsTo("/PcStudents/getBookedClassListNew").size() >= 3);

    // ... and stop with it.
    delete window.data();
    QVERIFY(!controller->refreshTimerForTesting());
    QCOMPARE(NxEventDispatcher::instance().handleCount("REFRESH_SCHEDULE"), 0);
    // A request sent just before the window went may still be under way. The count is read after
    // it has ended, so it cannot be mistaken for a new refresh.
    QTRY_VERIFY(!controller->isDateListPending());
    const int sent = standin.requestsTo("/PcStudents/getBookedClassListNew").size();
    // This is more than three intervals of 150 ms, so a timer still running would have raised the
    // count.
    QTest::qWait(500);
    QCOMPARE(standin.requestsTo("/PcStudents/getBookedClassListNew").size(), sent);

    // A later window shows the banners of the earlier answer at once.
    window = openWindow();
    // Checked without a wait: the event loop has not run since the window opened, so the dots must
    // come from banners already held by the model.
    QVERIFY(!window->bannerForTesting()->dots().isEmpty());
}

void tst_schedule_controller::dayCountFailures_data()
{
    addListFailureRows();
}

// Lets one day-count request fail in the way the row names and checks whether the session ends.
// The rows also say whether the user is in a class at that moment. A failure that does not end the
// session must leave the window in place.
void tst_schedule_controller::dayCountFailures()
{
    QFETCH(QString, failure);
    QFETCH(bool, inClass);
    QFETCH(bool, signedOut);
    QPointer<OrvelStuScheduleWidget> window = openWindow();
    // The requests made on opening have to be over, so that the failure meets the request sent
    // below and not one of theirs.
    QTRY_VERIFY(!controller->isDateListPending() && !controller->isClassDetailPending());
    OrvelSessionData::instance().setInClass(inClass);

    const QString path = QStringLiteral("/new/NV1/PcStudents/getBookedClassListNew");
    if (failure != QLatin1String("refused")) {
        QVERIFY2(standin.setNamedFailure(failure, path), qPrintable(standin.errorString()));
    } else {
        // Every line at a closed port: the request fails without an HTTP status.
        const QString dead = TestSupport::testTmpDir() + QStringLiteral("/dead-deploy.ini");
        QSettings ini(dead, QSettings::IniFormat);
        // All seven entries, line0 to line6, get the dead address, so changing to another of them
        // does not help the request.
        for (int line = 0; line < 7; ++line)
            ini.setValue(QStringLiteral("lines/line%1").arg(line), QStringLiteral("https://127.0.0.1:1"));
        // QSettings may hold back its writes; load reads the file, so the values must be on disk
        // by then.
        ini.sync();
        QVERIFY(DeployStandIn::load(dead));
    }

    EventRecorder logout(OrvelEvents::APP_LOGOUT_EVENT);
    // Read before the request, so that the difference afterwards counts this request alone.
    const int answered = standin.requestsTo("/PcStudents/getBookedClassListNew").size();
    controller->requestDateList();
    QTRY_VERIFY(!controller->isDateListPending());
    // The good addresses and the class state come back before the checks below, because a failing
    // check returns at once and would leave the dead addresses to the next test.
    QVERIFY(ScheduleTestSupport::deploy(standin));
    OrvelSessionData::instance().setInClass(false);
    // Exactly one more request: the failure is not answered by an automatic repeat. A refused
    // connection does not reach the service, so there is nothing to count for it.
    if (failure != QLatin1String("refused"))
        QCOMPARE(standin.requestsTo("/PcStudents/getBookedClassListNew").size(), answered + 1);

    if (signedOut) {
        QCOMPARE(logout.payloads(), QStringList{"orvel_login"});
        // The view manager replaced the home window with the sign-in window.
        QTRY_VERIFY(!window);
    } else {
        QVERIFY(logout.payloads().isEmpty());
        QVERIFY(window);
    }
}

// Sends the same day's request three times with different failures. The first two keep the list of
// classes and the third empties it, so the order matters: the kept list has to be checked while
// there still is one.
void tst_schedule_controller::dayNotFoundEmptiesTheCards()
{
    OrvelStuScheduleWidget *window = openWindow();
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    QTRY_COMPARE(cards->bookedCards().size(), 5);
    const int today = int(controller->getSelectedDate());

    // Any other failure shows the list still held for the day.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/getBookedClass"}, {"status", 500}, {"count", 1}}));
    controller->requestClassDetail(today);
    QTRY_VERIFY(!controller->isClassDetailPending());
    QCOMPARE(cards->bookedCards().size(), 5);
    QVERIFY(!model->getClassList(today).isEmpty());

    // An HTTP status 404 (a proxy, a wrong path) is no "no class" answer: the list stays.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/getBookedClass"}, {"status", 404}, {"count", 1}}));
    controller->requestClassDetail(today);
    QTRY_VERIFY(!controller->isClassDetailPending());
    QCOMPARE(cards->bookedCards().size(), 5);
    QVERIFY(!model->getClassList(today).isEmpty());

    // The service's "no class" for the day empties it.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/getBookedClass"}, {"errorCode", 404}, {"count", 1}}));
    controller->requestClassDetail(today);
    QTRY_VERIFY(!controller->isClassDetailPending());
    QVERIFY(model->getClassList(today).isEmpty());
    QVERIFY(cards->bookedCards().isEmpty());
    // isVisibleTo asks whether the label would show if its parent were shown, so the result does
    // not depend on the state of the window on screen.
    QVERIFY(cards->noClassLabel()->isVisibleTo(cards));
}

// Picks three days faster than the service answers. The earlier two must leave no trace in the
// cards or in the model, whatever order the answers come in.
void tst_schedule_controller::lastSelectedDayWins()
{
    OrvelStuScheduleWidget *window = openWindow();
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    QTRY_COMPARE(cards->bookedCards().size(), 5);
    // The request made on opening must be finished, or it would use up one of the two delayed
    // answers set below.
    QTRY_VERIFY(!controller->isClassDetailPending());
    const int today = int(controller->getSelectedDate());
    // Goes by calendar day and not by 86400 seconds, because a day on which the clocks change has
    // 23 or 25 hours and the result would miss midnight.
    const int yesterday = int(QDateTime(OrvelScheduleClock::today().addDays(-1), QTime(0, 0)).toSecsSinceEpoch());
    const int tomorrow = int(QDateTime(OrvelScheduleClock::today().addDays(1), QTime(0, 0)).toSecsSinceEpoch());

    // The first answers are slow; the user picks three days in a row.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/getBookedClass"}, {"delayMs", 400}, {"count", 2}}));
    QVERIFY(standin.clearRequests());
    controller->requestClassDetail(yesterday);
    controller->requestClassDetail(tomorrow);
    QVERIFY(controller->isClassDetailPending());
    controller->requestClassDetail(today);
    // Replacing a request must not clear the pending state: the newest one is still open, and the
    // wait below relies on that.
    QVERIFY(controller->isClassDetailPending());
    QTRY_VERIFY(!controller->isClassDetailPending());

    // Only the day selected last reaches the cards.
    QCOMPARE(cards->bookedCards().size() + cards->completedCards().size(), 6);
    // The ids of today's sample classes begin with 500050, so a card from another day would show
    // up here.
    for (OrvelClassDetailItem *card : cards->bookedCards())
        QVERIFY2(card->getData().id.startsWith("500050"), qPrintable(card->getData().id));
    // Cancelled requests may still reach the service, in any order on their own connections: the
    // selected day must be among them, and only its answer counts.
    QStringList sentDates;
    for (const auto &request : standin.requestsTo("/PcStudents/getBookedClass"))
        sentDates << requestDate(request);
    QVERIFY2(sentDates.contains(QString::number(today)), qPrintable(sentDates.join(',')));
    // A cancelled day is not stored in the model either, not even out of sight of the cards.
    QVERIFY(model->getClassList(yesterday).isEmpty());
    QVERIFY(model->getClassList(tomorrow).isEmpty());
    QCOMPARE(model->getClassList(today).size(), 6);
}

// Selects yesterday, then refreshes the day counts. The first answer after start selects today,
// and this test makes sure that later ones leave the user's choice alone.
void tst_schedule_controller::dayCountAnswerKeepsTheSelectedDay()
{
    OrvelStuScheduleWidget *window = openWindow();
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    QTRY_COMPARE(cards->bookedCards().size(), 5);
    QTRY_VERIFY(!controller->isClassDetailPending());
    const uint today = controller->getSelectedDate();
    const uint yesterday = uint(QDateTime(OrvelScheduleClock::today().addDays(-1), QTime(0, 0)).toSecsSinceEpoch());
    controller->requestClassDetail(int(yesterday));
    QTRY_VERIFY(!controller->isClassDetailPending());
    // From here on the service records what the refresh causes, without the requests of the
    // opening and of the click.
    QVERIFY(standin.clearRequests());

    // A refresh of the day counts must not move the strip back to today after the user's click.
    controller->requestDateList();
    QTRY_VERIFY(!controller->isDateListPending());
    QTRY_VERIFY(!controller->isClassDetailPending());
    QCOMPARE(controller->getSelectedDate(), yesterday);
    // Controller and week strip each report a selected day, and the two have to agree.
    QCOMPARE(window->weekStripForTesting()->getSelectedTime(), yesterday);
    for (const auto &request : standin.requestsTo("/PcStudents/getBookedClass"))
        QCOMPARE(requestDate(request), QString::number(yesterday));
    // No card may carry one of today's ids, which begin with 500050.
    for (OrvelClassDetailItem *card : cards->bookedCards() + cards->completedCards())
        QVERIFY2(!card->getData().id.startsWith("500050"), qPrintable(card->getData().id));

    // The selection outlives the window; the tests after this one start from today again.
    controller->requestClassDetail(int(today));
    QTRY_VERIFY(!controller->isClassDetailPending());
    QCOMPARE(controller->getSelectedDate(), today);
}

void tst_schedule_controller::windowSizeEvents()
{
    OrvelStuScheduleWidget *window = openWindow();
    // The window system has to show the window first, so that the minimised state read below
    // follows from the events and not from the opening.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isMinimized());
    // The screen cut hides the schedule window for its shot and brings it back afterwards.
    OrvelEvents::dispatch(OrvelEvents::SCHEDULE_SHOW_MIN);
    QVERIFY(window->isMinimized());
    OrvelEvents::dispatch(OrvelEvents::SCHEDULE_SHOW_MAX);
    QVERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
    // A second restore finds a window that is not minimised and must leave it as it is.
    OrvelEvents::dispatch(OrvelEvents::SCHEDULE_SHOW_MAX);
    QVERIFY(!window->isMinimized());
}

void tst_schedule_controller::listAnswersReachTheWindow_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("shown"); // what the window shows after the answer
    // An empty banner answer keeps the banners on screen; an empty notice answer empties the panel.
    QTest::newRow("banners, two") << "banners" << 2 << 2;
    // Entries and shown differ here: the model takes the empty list and has 0 banners, while the
    // window keeps the 3 it received on opening.
    QTest::newRow("banners, none") << "banners" << 0 << 3;
    QTest::newRow("notices, two") << "notices" << 2 << 2;
    QTest::newRow("notices, none") << "notices" << 0 << 0;
}

// Hands the answer text straight to the controller's handlers instead of sending it through the
// service. The effect is there when the call returns, so the checks need no wait.
void tst_schedule_controller::listAnswersReachTheWindow()
{
    QFETCH(QString, list);
    QFETCH(int, entries);
    QFETCH(int, shown);
    OrvelStuScheduleWidget *window = openWindow();
    OrvelBannerLabel *banners = window->bannerForTesting();
    OrvelNotice *notices = window->noticeForTesting();
    // The real answers have to be in first; one that came later would overwrite the lists set
    // here.
    QTRY_COMPARE(banners->dots().size(), 3);
    QTRY_COMPARE(notices->rows().size(), 4);

    QJsonArray data;
    for (int i = 0; i < entries; ++i) {
        if (list == QLatin1String("banners"))
            data.append(QJsonObject{{"src", standin.httpBase() + QStringLiteral("/files/banner-%1.png").arg(i + 1)},
                                    {"link", ""},
                                    {"title", QStringLiteral("b%1").arg(i)}});
        else
            data.append(QJsonObject{{"id", QString::number(i)}, {"title", QStringLiteral("n%1").arg(i)},
                                    {"content", "c"}, {"begin_time", "1700000000"}, {"status", 0}});
    }
    // Wraps the list as the service does. The errorCode of 200 marks success, so an empty list is
    // a valid answer and not a failure.
    const QString answer =
        QString::fromUtf8(QJsonDocument(QJsonObject{{"errorCode", 200}, {"errorMsg", ""}, {"data", data}}).toJson());
    if (list == QLatin1String("banners")) {
        controller->onBannerRequestSuccess(answer);
        QCOMPARE(model->getBannerList().size(), entries);
        QCOMPARE(banners->dots().size(), shown);
    } else {
        controller->onAllNoticeRequestSuccess(answer);
        QCOMPARE(model->getNoticeList().size(), entries);
        QCOMPARE(notices->rows().size(), shown);
    }
}

// Image downloads are announced for the whole program, so the controller sees pictures that are
// not the user's. This test lets such a picture finish first and checks that it is neither stored
// nor shown, and that the wait for the right one goes on.
void tst_schedule_controller::onlyTheOwnAvatarIsTaken()
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // With the file still on disk the window could show the avatar without a download, and there
    // would be nothing to hold back.
    QFile::remove(self->avatarLocalPath);
    OrvelIniValue::setNormalValue("app/avatar", QVariant());
    // The user's avatar is held back while another picture arrives.
    QVERIFY(standin.setFault({{"path", "/files/avatar-30001.png"}, {"hang", true}}));
    OrvelStuScheduleWidget *window = openWindow();
    // The avatar request must have reached the service and be waiting there before the other
    // picture is asked for.
    QTRY_VERIFY(!standin.requestsTo("/files/avatar-30001.png").isEmpty());

    OrvelImageUtils &images = OrvelImageUtils::instance();
    QSignalSpy downloaded(&images, &OrvelImageUtils::onImageDownload);
    const QString other = standin.httpBase() + QStringLiteral("/files/avatar-9101.png");
    // An empty result means that the picture is not on disk yet; its arrival is announced by the
    // signal watched above.
    QVERIFY(images.getImage(other, OrvelImageUtils::localPathFor(other)).isEmpty());
    QTRY_VERIFY(!downloaded.isEmpty() && downloaded.last().first().toString() == other);
    QVERIFY(OrvelIniValue::getNormalValue("app/avatar").toString().isEmpty());
    QVERIFY(window->formForTesting()->labelUserHead->pixmap(Qt::ReturnByValue).isNull());

    // The own one, when it comes, is still taken: the other picture did not end the wait.
    QVERIFY(standin.releaseHangs());
    QVERIFY(standin.reset());
    QTRY_COMPARE(OrvelIniValue::getNormalValue("app/avatar").toString(), self->avatarLocalPath);
    QVERIFY(QFile::exists(self->avatarLocalPath));
    QVERIFY(!window->formForTesting()->labelUserHead->pixmap(Qt::ReturnByValue).isNull());
}

// Leaves one day-count request without an answer and checks that the controller gives up on it by
// itself and can send the next.
void tst_schedule_controller::hungServiceDoesNotBlockRefresh()
{
    // The second value, in milliseconds, makes the waiting request end well within the five
    // seconds that QTRY_VERIFY allows.
    controller->setTiming({0, 300});
    QPointer<OrvelStuScheduleWidget> window = openWindow();
    QTRY_VERIFY(!controller->isDateListPending());
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/getBookedClassListNew"}, {"hang", true}, {"count", 1}}));
    EventRecorder logout(OrvelEvents::APP_LOGOUT_EVENT);
    controller->requestDateList();
    QVERIFY(controller->isDateListPending());
    // Given up as a time-out: not a sign-out, and the next refresh goes out.
    QTRY_VERIFY(!controller->isDateListPending());
    QVERIFY(logout.payloads().isEmpty());
    QVERIFY(window);
    QVERIFY(standin.releaseHangs());
    // The hung request is already part of this count, so the next one has to raise it by exactly
    // one.
    const int sent = standin.requestsTo("/PcStudents/getBookedClassListNew").size();
    controller->requestDateList();
    QTRY_VERIFY(!controller->isDateListPending());
    QCOMPARE(standin.requestsTo("/PcStudents/getBookedClassListNew").size(), sent + 1);
}

// The numbers in the type column choose the call in webPages and mean nothing outside this table.
// -1 reaches the online service through its event, 30 is the preview in its assessment form, and
// 100 opens the help page.
void tst_schedule_controller::webPages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("classId");
    // Host and token are known only at run time, so the rows carry marks that webPages fills in. A
    // third mark, %M, stands for the mid of the class.
    QTest::addColumn<QString>("expected"); // %W web host, %T token
    const QString fast = QStringLiteral("%W/Web/Index/fast_login?token=%T&url=");
    QTest::newRow("0 personal centre") << 0 << "" << "%W/Web/Index/fast_login?token=%T";
    QTest::newRow("1 online service") << 1 << "" << "%W/Index/forPlatform?windows=1&token=%T";
    QTest::newRow("1 online service by event") << -1 << "" << "%W/Index/forPlatform?windows=1&token=%T";
    QTest::newRow("2 book classes") << 2 << "" << fast.left(fast.size() - 5) + "&url=http://member.example.test/BookClass/index/";
    QTest::newRow("3 preview") << 3 << "5000501" << fast + "%W/MemberCenter/MySchedule/prepare/id/5000501";
    QTest::newRow("3 preview, assessment") << 30 << "5000502" << fast + "%W/MemberCenter/MySchedule/prepareCp/id/5000502";
    QTest::newRow("4 memo") << 4 << "5000500" << fast + "%W/MemberCenter/MySchedule/getMemo/id/5000500";
    QTest::newRow("5 playback, animated") << 5 << "5000500"
                                          << "http://play.example.test/Web/Index/fast_login?token=%T&url="
                                             "http://player.example.test/#/playback?web_materials=lesson-7001&isplayback=1&class_id=5000500";
    QTest::newRow("7 micro class") << 7 << "5000500" << fast + "https://member.example.test/static/web/microclass/?mid=%M";
    QTest::newRow("help, no token") << 100 << "" << "%W/Web/PlatformInfo/index";
}

// Opens one page per row and compares the address that reaches the catcher. Except for the help
// page, the controller first fetches a token, so the address arrives some time after the call.
void tst_schedule_controller::webPages()
{
    QFETCH(int, type);
    QFETCH(QString, classId);
    QFETCH(QString, expected);
    OrvelStuScheduleWidget *window = openWindow();
    // The classes must be loaded, because the mid for the micro class is looked up in the model by
    // class id.
    QTRY_COMPARE(window->classCardsForTesting()->bookedCards().size(), 5);
    QVERIFY(standin.clearRequests());

    switch (type) {
    case 0: controller->openPersonCenter(); break;
    case 1: controller->openOnlineService(); break;
    case -1:
        OrvelEvents::dispatch(OrvelEvents::OPEN_ONLINE_HELP);
        break;
    case 2: controller->openBookClasses(); break;
    case 3: controller->openPreview(classId, false); break;
    case 30: controller->openPreview(classId, true); break;
    case 4: controller->openMemo(classId); break;
    case 5: controller->openPlayback(classId, true, QStringLiteral("lesson-7001")); break;
    case 7: controller->openMicroClass(classId); break;
    default: controller->openHelpCenter(); break;
    }
    QTRY_COMPARE(catcher.urls.size(), 1);
    // The marks are filled in after the address was caught: by then the model holds the token that
    // went into it. Replaced earlier, %T could become an older or empty token.
    expected.replace("%W", OrvelHttpApi::getWebHost());
    expected.replace("%T", model->getToken());
    expected.replace("%M", model->getClassInfo(classId).mid);
    QCOMPARE(catcher.urls.first(), QUrl(expected, QUrl::TolerantMode));
    if (type == 100) {
        QVERIFY(standin.requestsTo("/PcStudents/fastLandToken").isEmpty());
    } else {
        QCOMPARE(standin.requestsTo("/PcStudents/fastLandToken").size(), 1);
        // The comparison above takes the token from the model, so an empty one would match on both
        // sides. The length check rules that out.
        QCOMPARE(model->getToken().size(), 32);
    }
}

// Runs the step that follows a class: the page for rating the teacher opens, then an event tells
// that the step is complete. The event has to come even when the page cannot be opened, or whoever
// waits for it would be stuck.
void tst_schedule_controller::appraisalCompletes()
{
    openWindow();
    OrvelSessionData::instance().setClassId(QStringLiteral("5000501"));
    EventRecorder done(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE);
    OrvelEvents::dispatch(OrvelEvents::GOTO_APPRAISE_TEACHER);
    QTRY_COMPARE(done.payloads().size(), 1);
    QCOMPARE(catcher.urls.size(), 1);
    // Both sides are compared in decoded form, so the result does not depend on how the inner
    // address is escaped as a parameter.
    QCOMPARE(catcher.urls.first().toString(QUrl::FullyDecoded),
             OrvelHttpApi::getFastLoginUrl() + "?token=" + model->getToken() + "&url=" + OrvelHttpApi::getWebHost()
                 + "/MemberCenter/Index?ccid=5000501");

    // Without a token nothing can be opened, and the class is still left.
    QVERIFY(standin.setAnswerData("/PcStudents/fastLandToken", QJsonObject()));
    catcher.urls.clear();
    OrvelEvents::dispatch(OrvelEvents::GOTO_APPRAISE_TEACHER);
    // The recorder keeps the first event, so two entries mean that the second attempt was
    // completed as well. Only after this is it certain that no address is still to come.
    QTRY_COMPARE(done.payloads().size(), 2);
    QVERIFY(catcher.urls.isEmpty());
    // The session data is shared by all tests, and init does not clear the class id.
    OrvelSessionData::instance().setClassId(QString());
}

void tst_schedule_controller::joinFromACard()
{
    OrvelStuScheduleWidget *window = openWindow();
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    QTRY_COMPARE(cards->bookedCards().size(), 5);
    EventRecorder join(OrvelEvents::JOIN_CLASS);
    OrvelClassDetailItem *card = nullptr;
    // Looks the card up by its class id, as its place among the booked cards is not fixed here.
    // Without a match card stays null and the next check fails.
    for (OrvelClassDetailItem *c : cards->bookedCards())
        card = c->getData().id == QLatin1String("5000501") ? c : card;
    QVERIFY(card);
    // A disabled button ignores the click, and the test would then fail at the payload without
    // showing why.
    QVERIFY(card->joinButton()->isEnabled());
    QTest::mouseClick(card->joinButton(), Qt::LeftButton);
    // The click is handled before mouseClick returns, so the event is already recorded.
    QCOMPARE(join.payloads(), QStringList{"5000501"});
}

void tst_schedule_controller::currentNoticeSurvivesSignOut()
{
    QPointer<OrvelStuScheduleWidget> window = openWindow();
    QTRY_VERIFY(!controller->isDateListPending());
    QString shownTitle;
    QString shownContent;
    bool dialogGone = false;
    // The dialog runs modally inside the request's answer; a sign-out arrives while it is open, and
    // the window, with the dialog, goes before the modal run ends.
    OrvelMessagePresenter::setDialogHandlerForTesting([&](QDialog *shown) {
        auto *dialog = qobject_cast<OrvelMaxNoticeView *>(shown);
        // Other dialogs are turned away at once, so they can neither block the test nor fill in
        // the title it waits for.
        if (!dialog)
            return int(QDialog::Rejected);
        // The texts are copied now because the dialog will be gone after the sign-out below.
        shownTitle = dialog->titleLabel()->text();
        shownContent = dialog->contentView()->toPlainText();
        QPointer<OrvelMaxNoticeView> guard = dialog;
        OrvelEvents::dispatch(OrvelEvents::APP_LOGOUT_EVENT, OrvelViewIds::LOGIN);
        // Waits inside the handler, with the event loop running, so the dialog is destroyed while
        // its modal run is still on the stack. The flag keeps the result for the check after the
        // handler has returned.
        dialogGone = QTest::qWaitFor([&] { return guard.isNull(); }, 5000);
        return int(QDialog::Accepted);
    });
    OrvelEvents::dispatch(OrvelEvents::SHOW_CURRENT_NOTICE);
    // The notice is requested from the service first, so the dialog appears some time after the
    // event.
    QTRY_VERIFY(!shownTitle.isEmpty());
    QTRY_VERIFY(!window);
    QVERIFY(dialogGone);
    // A dialog that was destroyed but still counted as modal would block input to the sign-in
    // window.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const OrvelNoticeInfo newest = model->getNoticeList().first();
    QCOMPARE(shownTitle, newest.title);
    QCOMPARE(shownContent, newest.content);
}

// Signs in with role 0 in place of the default 1 and checks that opening the window and asking for
// the current notice send no schedule requests.
void tst_schedule_controller::otherRolesRequestNothing()
{
    OrvelSessionData::instance().removeSelfUser();
    QVERIFY(ScheduleTestSupport::signInStudent(0));
    // No cached avatar: the window has to fetch it.
    QFile::remove(OrvelSessionData::instance().getSelfUser()->avatarLocalPath);
    QVERIFY(standin.clearRequests());
    OrvelStuScheduleWidget *window = openWindow();
    // The timer exists for this role too, so it is the requests that are held back and not the
    // binding of the window.
    QVERIFY(controller->refreshTimerForTesting());
    OrvelEvents::dispatch(OrvelEvents::SHOW_CURRENT_NOTICE);
    // The avatar is still fetched and shown; nothing of the schedule is.
    QTRY_COMPARE(standin.requestsTo("/files/avatar-30001.png").size(), 1);
    QTRY_VERIFY(!window->formForTesting()->labelUserHead->pixmap(Qt::ReturnByValue).isNull());
    // That nothing is sent cannot be waited for, so a fixed pause gives an unwanted request time
    // to arrive before the lists are checked.
    QTest::qWait(200);
    QVERIFY(standin.requestsTo("/Public/allNotice").isEmpty());
    QVERIFY(standin.requestsTo("/Public/bannerList").isEmpty());
    QVERIFY(standin.requestsTo("/PcStudents/getBookedClassListNew").isEmpty());
    QVERIFY(standin.requestsTo("/Public/orvelNotice").isEmpty());
}

// Answers with far more records than any real one: the window shows the bounded lists only.
void tst_schedule_controller::floodedAnswersAreCut()
{
    const qint64 today = OrvelScheduleClock::todayMidnightSecs();
    QJsonArray classes, banners, notices;
    // The answers hold three, four and two times the allowed number of classes, banners and
    // notices, so every limit is clearly passed.
    for (int i = 0; i < 3 * OrvelStuScheduleModel::kMaxClassesPerDay; ++i)
        classes.append(QJsonObject{{"id", QString::number(900000 + i)},
                                   {"begin_time", QString::number(today + 3600 + i)},
                                   {"status", "1"}});
    for (int i = 0; i < 4 * OrvelStuScheduleModel::kMaxBanners; ++i)
        banners.append(QJsonObject{{"title", QString::number(i)}, {"link", "https://h.test/" + QString::number(i)}});
    for (int i = 0; i < 2 * OrvelStuScheduleModel::kMaxNotices; ++i)
        notices.append(QJsonObject{{"id", QString::number(i)}, {"title", "t"}, {"content", "c"}, {"status", 0}});
    // The answers have to be in place before the window opens, because opening it sends the
    // requests.
    QVERIFY(standin.setAnswerData("/PcStudents/getBookedClass", classes));
    QVERIFY(standin.setAnswerData("/Public/bannerList", banners));
    QVERIFY(standin.setAnswerData("/Public/allNotice", notices));

    OrvelStuScheduleWidget *window = openWindow();
    QVERIFY(window);
    OrvelClassDetailWidget *cards = window->classCardsForTesting();
    QTRY_COMPARE(model->getBannerList().size(), OrvelStuScheduleModel::kMaxBanners);
    QCOMPARE(window->bannerForTesting()->dots().size(), OrvelStuScheduleModel::kMaxBanners);
    QTRY_COMPARE(model->getNoticeList().size(), OrvelStuScheduleModel::kMaxNotices);
    QTRY_COMPARE(cards->bookedCards().size() + cards->completedCards().size(),
                 OrvelStuScheduleModel::kMaxClassesPerDay);
    // The cut keeps the beginning of the answer: with a limit of 100 the ids would run from 900000
    // to 900099.
    QCOMPARE(model->getClassList(int(today)).last().id, QString::number(900000 + OrvelStuScheduleModel::kMaxClassesPerDay - 1));
}

// The tests create real windows, so they need the QApplication that this macro sets up.
QTEST_MAIN(tst_schedule_controller)
#include "tst_schedule_controller.moc"
