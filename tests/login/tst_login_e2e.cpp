// The real program under Xvfb: started against the stand-in service, signed in by real X input
// typed into its sign-in window (xdotool), and moved on to the student's home window.
#include "DeployStandIn.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include "utils/OrvelHelper.h"

#include <QProcess>
#include <QtTest>

using XdoTool::visibleWindows;
using XdoTool::windowName;

class tst_login_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedSignInReachesHomeWindow();

private:
    StandInService standin;
    QProcess program;
};

void tst_login_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    const QString deploy = TestSupport::testTmpDir() + "/tarvo-deploy.ini";
    QVERIFY(DeployStandIn::writeFile(standin, deploy));

    QVERIFY2(RealProgram::start(program, "tarvo", RealProgram::environment(deploy)), qPrintable(program.errorString()));
}

void tst_login_e2e::cleanupTestCase()
{
    RealProgram::stop(program);
}

void tst_login_e2e::typedSignInReachesHomeWindow()
{
    const qint64 pid = program.processId();
    // The sign-in window is the program's first window (its title is translated: Chinese by default).
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    const QString title = windowName(login);
    QVERIFY2(title == QString::fromUtf8("登录") || title == "Login", qPrintable(title));
    QVERIFY(standin.requestsTo("/PcStudents/login").isEmpty());

    // Real X input: click into the e-mail box, type, tab to the password, type, Return.
    const auto account = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, account.username, account.password));

    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/PcStudents/login").size(), 1, 20000);
    const StandInService::Request sent = standin.requestsTo("/PcStudents/login").first();
    QCOMPARE(sent.method, QStringLiteral("POST"));
    QCOMPARE(sent.path, QStringLiteral("/new/NV1/PcStudents/login"));
    QCOMPARE(sent.field("username"), account.username);
    QCOMPARE(sent.field("password"), OrvelHelper::getMd5(account.password));
    QCOMPARE(sent.field("source"), QStringLiteral("15"));
    QCOMPARE(sent.field("sdk_type"), QStringLiteral("2"));
    QCOMPARE(sent.field("rtc_sdk_type_list[0]"), QStringLiteral("2"));
    QCOMPARE(sent.field("rtc_sdk_type_list[1]"), QStringLiteral("5"));
    QVERIFY(!sent.field("os").isEmpty());
    QVERIFY(!sent.field("version").isEmpty());
    QStringList names;
    for (const auto &field : sent.form)
        names << field.first;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted); // fields go out in ascending order of their names

    // The sign-in window goes and the home window comes.
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).contains(login), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty(), 20000);
    const QString home = visibleWindows(pid).first();
    QVERIFY(windowName(home) != title);
    // The home window asks the service for the student's schedule with the new session.
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/PcStudents/getBookedClassListNew").isEmpty(), 20000);
    QVERIFY(program.state() == QProcess::Running);
}

QTEST_MAIN(tst_login_e2e)
#include "tst_login_e2e.moc"
