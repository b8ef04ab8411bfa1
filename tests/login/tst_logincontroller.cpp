// The sign-in controller against the stand-in service: the edition's endpoint and home window, the
// session user, the event order, one request at a time, cancel, and answers that are no sign-in.
#include "LoginFixture.h"

#include "task/OrvelCopyDirThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/login/OrvelLoginWidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Drives one sign-in controller, either directly through login() or through a sign-in window, and
// checks the requests, bus events and session user that come of it. The controller, its model and
// the key store live on from test to test, while init() makes a fresh window and resets the
// service. Qt Test runs the slots in the order of their declaration, which the secret store test
// counts on. Answers arrive through the event loop, so the tests wait with QTRY macros for what
// follows a request.
class tst_logincontroller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First: the model's key must not be at hand yet, so that the store is asked.
    void signInDoesNotWaitForTheSecretStore();
    void signInByRole_data();
    void signInByRole();
    void secondSignInReplacesUserAndCopiesOnce();
    void onePendingRequestAndCancel();
    void answersThatAreNoSignIn_data();
    void answersThatAreNoSignIn();
    void serviceRefusal();
    void unknownRoleLeavesNoLoadingPage();

private:
    // Reads the label in the window that init() made, so it shows what the controller reported to
    // its bound window; it needs a live window.
    QString errorText() const { return window->findChild<QLabel *>("labelErrorMsg")->text(); }

    StandInService standin;
    // Not owned here: the fixture registers it with the app facade, and the same object serves all
    // the tests.
    OrvelLoginController *controller = nullptr;
    std::unique_ptr<OrvelLoginWidget> window;
};

void tst_logincontroller::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(DeployStandIn::use(standin));
    controller = LoginFixture::controller();
    QVERIFY(controller);
}

void tst_logincontroller::init()
{
    // Faults must not outlast their test: serviceRefusal() needs real answers right after a test
    // that fakes them.
    QVERIFY(standin.reset());
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    window = std::make_unique<OrvelLoginWidget>(false);
}

void tst_logincontroller::cleanup()
{
    window.reset();
    // The controller outlives the window, so destroying the window has to unbind it.
    QVERIFY(!controller->boundView());
    // A request still pending here would make the controller ignore the next test's login().
    QTRY_VERIFY(!controller->isLoginPending());
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
}

void tst_logincontroller::signInDoesNotWaitForTheSecretStore()
{
    // A store whose prompt nobody deals with (a keyring that does not exist yet).
    FakeKeyStore &store = *LoginFixture::keyStore();
    // Set before login(), so that the model's question to the store stays open until answerHeld().
    store.holdAnswers = true;
    SignInEvents recorder;
    const auto account = StandInService::student();
    // A timer due at once runs only if something spins an event loop inside the sign-in.
    bool loopRan = false;
    // The zero timer is queued now and fires at the first turn of the event loop. The check of
    // loopRan therefore has to come before the first QTRY macro, which turns the loop itself.
    QTimer::singleShot(0, [&loopRan] { loopRan = true; });
    controller->login(LoginFixture::form(account.username, account.password, 1, 1));
    QVERIFY2(!loopRan, "the sign-in waited in an event loop");
    QVERIFY(controller->isLoginPending());
    QCOMPARE(store.heldCount(), 1);
    // Comparing the whole list checks the order too: the view changes before the sign-in is
    // reported complete.
    QTRY_COMPARE(recorder.names(), QStringList({"CHANGE_VIEW_EVENT", "HTTP_LOGIN_COMPLETE"}));
    QCOMPARE(recorder.payloads().first(), QStringLiteral("orvel_stu_schedule"));
    // Signed in while the store still has not answered; the form is stored, its password is not.
    QCOMPARE(store.heldCount(), 1);
    const QJsonObject stored = QJsonDocument::fromJson(
        OrvelIniValue::getUserValue(QLatin1String(OrvelLoginModel::kSettingsKey)).toString().toUtf8()).object();
    QCOMPARE(stored.value("username").toString(), account.username);
    QCOMPARE(stored.value("password").toString(), QString());

    // The store refuses in the end: nothing is stored, in the clear least of all.
    store.available = false;
    store.answerHeld();
    QCOMPARE(store.heldCount(), 0);
    const QString after = OrvelIniValue::getUserValue(QLatin1String(OrvelLoginModel::kSettingsKey)).toString();
    QCOMPARE(QJsonDocument::fromJson(after.toUtf8()).object().value("password").toString(), QString());
    QVERIFY(!after.contains(account.password));
    QVERIFY(store.keys.isEmpty());
    // The store is shared through the fixture, so later tests would otherwise meet one that
    // refuses and holds its answers.
    store.available = true;
    store.holdAnswers = false;
}

// Each row gives a role, the path its request must take, the form field that carries the user name
// and the view opened afterwards. The administrator differs in the field as well: "account"
// instead of "username".
void tst_logincontroller::signInByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("home");
    const auto t = StandInService::teacher();
    const auto s = StandInService::student();
    const auto a = StandInService::administrator();
    QTest::newRow("teacher") << 0 << "/NV1/PcTeacher/login" << "username" << "orvel_tea_schedule";
    QTest::newRow("student") << 1 << "/new/NV1/PcStudents/login" << "username" << "orvel_stu_schedule";
    QTest::newRow("administrator") << 2 << "/hook/NV1/PcUser/login" << "account" << "orvel_admin_schedule";
}

void tst_logincontroller::signInByRole()
{
    QFETCH(int, role);
    QFETCH(QString, path);
    QFETCH(QString, nameField);
    QFETCH(QString, home);
    const StandInService::Account account = role == 0   ? StandInService::teacher()
                                            : role == 1 ? StandInService::student()
                                                        : StandInService::administrator();
    OrvelHelper::setRoleTypeForTesting(role);
    QCOMPARE(OrvelLoginController::homeViewFor(role), home);

    SignInEvents recorder;
    controller->login(LoginFixture::form(account.username, account.password, 1, 0));
    QVERIFY(controller->isLoginPending());
    QTRY_COMPARE(recorder.names(), QStringList({"CHANGE_VIEW_EVENT", "HTTP_LOGIN_COMPLETE"}));
    QCOMPARE(recorder.payloads().first(), home);
    // Checked without waiting: by the time both events are recorded, the controller must be ready
    // for another sign-in.
    QVERIFY(!controller->isLoginPending());

    const auto requests = standin.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().path, path);
    QCOMPARE(requests.first().field(nameField), account.username);
    // Teacher and student passwords go out as their MD5 text, the administrator's (role 2) as
    // typed.
    const QString expectedPassword = role == 2 ? account.password : OrvelHelper::getMd5(account.password);
    QCOMPARE(requests.first().field("password"), expectedPassword);

    OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    QVERIFY(self);
    QCOMPARE(self->uid, account.id);
    QCOMPARE(self->role, role);
    QVERIFY(self->isSelf);
    QVERIFY(!self->nickname.isEmpty());
    QCOMPARE(self->likeCount, 0);
    if (self->avatarUrl.isEmpty()) {
        QCOMPARE(self->avatarLocalPath, QString());
    } else {
        // The cached avatar lies in the temp folder under a name of our own.
        QVERIFY(OrvelHelper::isInsideFolder(self->avatarLocalPath, OrvelHelper::getTempPath()));
        QVERIFY(self->avatarLocalPath.endsWith(".png"));
        // A file named after the user id, such as 30002.png for the id 30002, would fail here: the
        // service's id must not decide the file name.
        QVERIFY(!self->avatarLocalPath.contains(account.id + ".png"));
    }

    // The form was stored before the request left.
    QCOMPARE(LoginFixture::model()->getLoginInfo().username, account.username);
}

void tst_logincontroller::secondSignInReplacesUserAndCopiesOnce()
{
    const auto first = StandInService::student();
    controller->login(LoginFixture::form(first.username, first.password));
    // An earlier test may have left its user in the session, so a user being there is not enough;
    // the id shows that this sign-in is done.
    QTRY_VERIFY(OrvelSessionData::instance().getSelfUser()
                && OrvelSessionData::instance().getSelfUser()->uid == first.id);
    const int workers = controller->findChildren<OrvelCopyDirThread *>().size();
    QCOMPARE(workers, 1);

    // Even with this file gone from the animation folder, the second sign-in must not add a copy
    // worker; the count of the controller's children stays at 1.
    QFile::remove(OrvelHelper::getAnimationPath() + "app.js");
    SignInEvents recorder;
    controller->login(LoginFixture::form("student02@example.com", "pass5678"));
    QTRY_COMPARE(recorder.names().size(), 2);
    // Fetched anew, because the second sign-in replaces the user object; the first user must no
    // longer be found by id either.
    OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    QCOMPARE(self->uid, QStringLiteral("30002"));
    QCOMPARE(OrvelSessionData::instance().getUser(first.id), nullptr);
    QCOMPARE(controller->findChildren<OrvelCopyDirThread *>().size(), 1);
}

void tst_logincontroller::onePendingRequestAndCancel()
{
    // The service withholds its answer, which keeps the first request pending while login() is
    // called again and then cancelled.
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"}, {"hang", true}}));
    SignInEvents recorder;
    const auto s = StandInService::student();
    controller->login(LoginFixture::form(s.username, s.password));
    controller->login(LoginFixture::form("someone-else", "x"));
    QTRY_COMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
    // The second call neither stored its form nor sent anything.
    QCOMPARE(LoginFixture::model()->getLoginInfo().username, s.username);

    controller->cancelLogin();
    QTRY_VERIFY(!controller->isLoginPending());
    QCOMPARE(errorText(), QStringLiteral("cancel login"));
    QVERIFY(recorder.isEmpty());
    // Letting the held answer go after the cancel shows that it comes too late: the wait gives it
    // time to arrive, and neither the error text nor the request count may change.
    QVERIFY(standin.releaseHangs());
    QTest::qWait(50);
    QCOMPARE(standin.requestsTo("/PcStudents/login").size(), 1);
    QCOMPARE(errorText(), QStringLiteral("cancel login"));
    controller->cancelLogin(); // nothing pending: nothing happens
}

void tst_logincontroller::answersThatAreNoSignIn_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("no data") << QByteArray(R"({"errorCode":200,"errorMsg":""})") << "wrong server response";
    QTest::newRow("data null") << QByteArray(R"({"errorCode":200,"data":null})") << "wrong server response";
    QTest::newRow("no user id") << QByteArray(R"({"errorCode":200,"data":{"nickname":"n"}})")
                                << "wrong server response";
    // The id has to be a JSON string: the number 30001 is refused even though errorCode is 200.
    QTest::newRow("id not text") << QByteArray(R"({"errorCode":200,"data":{"id":30001}})") << "wrong server response";
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << "wrong server response";
}

void tst_logincontroller::answersThatAreNoSignIn()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QVERIFY(standin.setFault({{"path", "/new/NV1/PcStudents/login"},
                              {"body", QString::fromUtf8(body)},
                              {"contentType", "application/json"}}));
    // Clears the user of an earlier sign-in; otherwise the null check at the end would fail on
    // that leftover.
    OrvelSessionData::instance().removeSelfUser();
    SignInEvents recorder;
    window->findChild<QLineEdit *>("editMobile")->setText("student01");
    window->findChild<QLineEdit *>("editPassword")->setText("pass1234");
    // Goes through the window rather than the controller, because the loading page is part of what
    // is checked. It must be up as soon as onLogin() returns and gone once the answer is refused.
    window->onLogin();
    QVERIFY(window->isLoadingPageShown());
    QTRY_VERIFY(!window->isLoadingPageShown());
    QCOMPARE(errorText(), text);
    QVERIFY(recorder.isEmpty());
    QCOMPARE(OrvelSessionData::instance().getSelfUser(), nullptr);
}

void tst_logincontroller::serviceRefusal()
{
    window->findChild<QLineEdit *>("editMobile")->setText("student01");
    window->findChild<QLineEdit *>("editPassword")->setText("wrong");
    window->onLogin();
    QTRY_VERIFY(!window->isLoadingPageShown());
    QCOMPARE(errorText(), QStringLiteral("wrong password"));
    // The second try reuses the window and the password still in its box, so the new text also
    // proves that the old error was replaced.
    window->findChild<QLineEdit *>("editMobile")->setText("nobody");
    window->onLogin();
    QTRY_VERIFY(!window->isLoadingPageShown());
    QCOMPARE(errorText(), QStringLiteral("user not exist"));
}

void tst_logincontroller::unknownRoleLeavesNoLoadingPage()
{
    // No endpoint belongs to role 7, so the sign-in has to fail inside onLogin(); that is why the
    // checks after it do not wait. cleanup() puts the student role back.
    OrvelHelper::setRoleTypeForTesting(7);
    window->findChild<QLineEdit *>("editMobile")->setText("student01");
    window->findChild<QLineEdit *>("editPassword")->setText("pass1234");
    window->onLogin();
    QVERIFY(!window->isLoadingPageShown());
    // isVisibleTo() asks whether the label would show if the window did, so it works without the
    // window being on screen.
    QVERIFY(window->findChild<QLabel *>("labelErrorMsg")->isVisibleTo(window.get()));
    QVERIFY(!controller->isLoginPending());
    // Gives a request that was wrongly queued time to reach the service before the list is checked
    // for being empty.
    QTest::qWait(20);
    QVERIFY(standin.requests().isEmpty());
}

QTEST_MAIN(tst_logincontroller)
#include "tst_logincontroller.moc"
