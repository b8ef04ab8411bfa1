// The real program under Xvfb on a desktop whose keyring was never created: a fresh HOME and a
// session bus where the secret store starts on demand and, to remember the password, first asks
// (through its own prompt window) for a password for the new keyring. Nobody answers the prompt;
// a sign-in with a sample account still reaches the student's home window.
#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QtTest>

namespace {
using XdoTool::windowName;
QStringList visibleWindows(const QStringList &filter)
{
    return XdoTool::search(filter);
}

// Visible windows of a dialog's size or more that are not the program's: the keyring's prompt.
QStringList otherWindows(const QStringList &ownFilter)
{
    const QStringList own = visibleWindows(ownFilter);
    QStringList found;
    for (const QString &id : visibleWindows({"--name", ""})) {
        QString geometry;
        if (own.contains(id) || !XdoTool::run({"getwindowgeometry", "--shell", id}, &geometry))
            continue;
        int width = 0;
        int height = 0;
        for (const QString &line : geometry.split('\n')) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6).toInt();
            else if (line.startsWith("HEIGHT="))
                height = line.mid(7).toInt();
        }
        if (width >= 200 && height >= 80 && width < 1900) // not the whole screen
            found << QStringLiteral("%1 (%2 x %3)").arg(id).arg(width).arg(height);
    }
    return found;
}

// The process id of the program itself, which the bus session's shell became.
qint64 programPid(qint64 sessionPid)
{
    QProcess p;
    p.start(QStringLiteral("pgrep"), {"-f", "-P", QString::number(sessionPid), "bin/tarvo$"});
    p.waitForFinished(5000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return out.isEmpty() ? 0 : out.split('\n').first().toLongLong();
}
} // namespace

class tst_login_freshkeyring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void promptDoesNotHoldTheSignIn();

private:
    StandInService standin;
    QProcess session;
};

void tst_login_freshkeyring::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    for (const char *tool : {"xdotool", "dbus-run-session", "gnome-keyring-daemon", "pgrep"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    // Never created: no keyring folder in this run's fresh HOME.
    QVERIFY(!QDir(QDir::homePath() + "/.local/share/keyrings").exists());
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    const QString deploy = TestSupport::testTmpDir() + "/tarvo-deploy.ini";
    QVERIFY(DeployStandIn::writeFile(standin, deploy));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVO_DEPLOY_CONFIG", deploy);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    session.setProcessEnvironment(env);
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session.setStandardOutputFile(QProcess::nullDevice());
    // The keyring daemon runs, locked and without any keyring, as on a first desktop login.
    session.start(QStringLiteral("dbus-run-session"),
                  {"--", "sh", "-c", "gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; exec \"$0\"",
                   TestSupport::binaryDir() + "/bin/tarvo"});
    QVERIFY2(session.waitForStarted(10000), qPrintable(session.errorString()));
}

void tst_login_freshkeyring::cleanupTestCase()
{
    if (session.state() == QProcess::NotRunning)
        return;
    if (const qint64 pid = programPid(session.processId()))
        QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
    if (!session.waitForFinished(10000)) {
        session.kill();
        session.waitForFinished(5000);
    }
}

void tst_login_freshkeyring::promptDoesNotHoldTheSignIn()
{
    qint64 pid = 0;
    QTRY_VERIFY_WITH_TIMEOUT((pid = programPid(session.processId())) != 0, 20000);
    const QStringList ownWindows{"--pid", QString::number(pid)};
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(ownWindows).value(0)).isEmpty(), 20000);
    const QString title = windowName(login);

    // Every sign-in hands its password to the store to be protected.
    const auto account = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, account.username, account.password));

    // The sign-in goes through and the home window comes, while the keyring's prompt (if the
    // desktop shows one) is still waiting for its answer.
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/PcStudents/login").size(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(ownWindows).contains(login), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(ownWindows).isEmpty(), 20000);
    QVERIFY(windowName(visibleWindows(ownWindows).first()) != title);
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/PcStudents/getBookedClassListNew").isEmpty(), 20000);
    // The keyring's prompt for a new keyring password is up beside the home window, unanswered.
    QStringList others;
    QTRY_VERIFY_WITH_TIMEOUT(!(others = otherWindows(ownWindows)).isEmpty(), 20000);
    qInfo() << "keyring prompt window:" << others;
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/login-fresh-keyring.png");
    QVERIFY(!visibleWindows(ownWindows).isEmpty());
    QVERIFY(windowName(visibleWindows(ownWindows).first()) != title);
    QVERIFY(session.state() == QProcess::Running);
}

QTEST_MAIN(tst_login_freshkeyring)
#include "tst_login_freshkeyring.moc"
