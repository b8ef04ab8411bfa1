// The real programs in a temporary installed layout under Xvfb: wendro starts 2.0.4.0/tarvo, the
// student signs in by typing, and the service offers this very build signed as "2.0.5.0".
// Optional: Return answers Yes, the old process ends and the launcher starts 2.0.5.0/tarvo.
// Forced: the package installs silently and the running program carries on.
#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {
using XdoTool::visibleWindows;

// Processes whose executable is the given file.
QList<qint64> processesOf(const QString &exe)
{
    QList<qint64> pids;
    // Empty when the file does not exist. Without the isEmpty() test below, processes whose exe
    // link cannot be read would match it, as their target is empty too.
    const QString wanted = QFileInfo(exe).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        // Only entries that are numbers are processes; names such as self or meminfo leave ok
        // false.
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && !wanted.isEmpty() && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == wanted)
            pids << pid;
    }
    return pids;
}

// Copies files and creates the folders they need; empty folders are not carried over. A source
// that does not exist counts as success with nothing copied, while an existing target file makes
// it fail, as QFile::copy() does not overwrite.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + "/" + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFile::copy(src, dst))
            return false;
        QFile::setPermissions(dst, QFile::permissions(src));
    }
    return true;
}

// Gives the tool's trimmed output, or an empty string on any failure. Two minutes are allowed
// because pack works on the real program here.
QString runTool(const QStringList &args)
{
    QProcess p;
    p.start(TestSupport::binaryDir() + "/bin/tarvo-package", args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

class tst_update_e2e : public QObject
{
    Q_OBJECT
    StandInService standin;
    QString root;
    QString deploy;
    QString url;

    QString current() const
    {
        QFile file(root + "/config/LaunchConfig.ini");
        file.open(QIODevice::ReadOnly);
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.startsWith("current="))
                return QString::fromUtf8(line.mid(8)).trimmed();
        return QString();
    }

    // A failing QVERIFY leaves only this function, not the test that called it. The process id is
    // therefore handed out last, and a caller that finds 0 knows that the start or the sign-in
    // failed.
    void startAndSignIn(qint64 *started)
    {
        *started = 0;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVO_DEPLOY_CONFIG", deploy);
        env.insert("QT_QPA_PLATFORM", "xcb");
        // An address nobody listens on, so the program cannot reach the session bus of the desktop
        // the tests run on.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestSupport::testTmpDir() + "/no-bus");
        // A user of its own per run: nothing remembered from the run before.
        static int runs = 0;
        const QString home = TestSupport::testTmpDir() + QStringLiteral("/user%1").arg(++runs);
        // The empty entry creates the home folder itself.
        for (const char *dir : {"", "/.config", "/.local/share", "/.cache"})
            QDir().mkpath(home + QLatin1String(dir));
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        QProcess launcher;
        launcher.setProcessEnvironment(env);
        // The program outlives this QProcess: its output must not go to a pipe that closes.
        launcher.setStandardOutputFile(QProcess::nullDevice());
        launcher.setStandardErrorFile(QProcess::nullDevice());
        launcher.start(root + "/wendro", QStringList());
        // The launcher starts the program and ends; it does not wait for it, so the program has to
        // be found by its executable.
        QVERIFY(launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitCode(), 0);
        QList<qint64> pids;
        // The assignment sits inside the polled condition, so pids holds the list that ended the
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(!(pids = processesOf(root + "/2.0.4.0/tarvo")).isEmpty(), 10000);
        const qint64 pid = pids.first();
        QString login;
        // value(0) gives an empty string while there is no window yet, which keeps the polling
        // going.
        QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
        const auto account = StandInService::student();
        XdoTool::typeSignIn(login, account.username, account.password);
        QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/PcStudents/login").size(), 1, 20000);
        *started = pid;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all the tests, since neither can run without a display.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (runs under xvfb-run)");
        QVERIFY2(standin.start(), qPrintable(standin.errorString()));
        // The installed layout: the launcher, its config, and this build as version 2.0.4.0.
        root = TestSupport::testTmpDir() + "/inst";
        QVERIFY(QDir().mkpath(root + "/config"));
        QVERIFY(QFile::copy(TestSupport::binaryDir() + "/bin/wendro", root + "/wendro"));
        QVERIFY(copyTree(TestSupport::binaryDir() + "/bin/audioTest", root + "/2.0.4.0/audioTest")
                || true); // optional beside the program
        QVERIFY(QFile::copy(TestSupport::binaryDir() + "/bin/tarvo", root + "/2.0.4.0/tarvo"));
        QFile::setPermissions(root + "/2.0.4.0/tarvo", QFile::permissions(TestSupport::binaryDir() + "/bin/tarvo"));
        // Its sound devices come with the media plugin beside it.
        QVERIFY(QFile::copy(TestSupport::binaryDir() + "/bin/libtarvo_media.so", root + "/2.0.4.0/libtarvo_media.so"));
        // The package: the same build, signed as 2.0.5.0 by this test's publisher.
        const QString key = TestSupport::testTmpDir() + "/publisher.key";
        const QString publicKey = runTool({"keygen", key});
        QVERIFY(!publicKey.isEmpty());
        // Packs the running version's own folder, so it has to come after the program and the
        // plugin were put there.
        const QString zip = runTool({"pack", key, "2.0.5.0", root + "/2.0.4.0", TestSupport::testTmpDir() + "/pkg"});
        QVERIFY(!zip.isEmpty());
        QFile zipFile(zip), sigFile(zip + ".sig");
        QVERIFY(zipFile.open(QIODevice::ReadOnly) && sigFile.open(QIODevice::ReadOnly));
        QVERIFY(!standin.publishFile("tarvo-2.0.5.0.zip", zipFile.readAll()).isEmpty());
        QVERIFY(!standin.publishFile("tarvo-2.0.5.0.zip.sig", sigFile.readAll()).isEmpty());
        url = standin.httpBase() + "/files/tarvo-2.0.5.0.zip";
        deploy = TestSupport::testTmpDir() + "/tarvo-deploy.ini";
        QVERIFY(DeployStandIn::writeFile(standin, deploy));
        // The public key is appended after DeployStandIn has written the file. The program reads
        // it through TARVO_DEPLOY_CONFIG, set in startAndSignIn().
        QFile file(deploy);
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n[update]\npublic_key=" + publicKey.toUtf8() + "\n");
    }

    void init()
    {
        // The test before may have installed 2.0.5.0. Left in place, it would let checks on the
        // new folder pass without an install.
        QDir(root + "/2.0.5.0").removeRecursively();
        QVERIFY(!TestSupport::writeFile(root + "/config/LaunchConfig.ini", "current=2.0.4.0\n").isEmpty());
        QVERIFY(standin.reset());
    }

    void cleanup()
    {
        for (const char *version : {"2.0.4.0", "2.0.5.0"})
            for (qint64 pid : processesOf(root + "/" + QLatin1String(version) + "/tarvo"))
                ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY(processesOf(root + "/2.0.4.0/tarvo").isEmpty());
    }

    void optionalUpdateRestartsIntoTheNewVersion()
    {
        QVERIFY(standin.setAnswerData("/Public/orvelVersion",
                                      QJsonObject{{"needupdate", 1}, {"isforce", 0}, {"version", "2.0.5.0"},
                                                  {"updateInfo", "New classes"}, {"download", url}}));
        qint64 old = 0;
        startAndSignIn(&old);
        QVERIFY(old);
        // The update dialog comes after the sign-in; Return answers Yes.
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/Public/orvelVersion").isEmpty(), 20000);
        // The lambda is run anew on each poll and leaves the id of the window it found in dialog.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (const QString &id : visibleWindows(old)) {
                const QString name = XdoTool::windowName(id);
                // The title depends on the program's language, so both are accepted.
                if (name == QString::fromUtf8("更新") || name == "update") {
                    dialog = id;
                    return true;
                }
            }
            return false;
        }(), 20000);
        XdoTool::run({"windowfocus", dialog});
        QVERIFY(XdoTool::run({"key", "--window", dialog, "Return"}));

        // Return was sent to the dialog only once, so this wait covers the download, the check and
        // the install together.
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("2.0.5.0"), 30000);
        // Either sign will do: an ended process that nobody has collected yet still has its /proc
        // entry, but its exe link no longer leads to the program.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(old))
                                     || processesOf(root + "/2.0.4.0/tarvo").isEmpty(), 20000);
        QList<qint64> fresh;
        QTRY_VERIFY_WITH_TIMEOUT(!(fresh = processesOf(root + "/2.0.5.0/tarvo")).isEmpty(), 20000);
        // Compares the resolved path, so the process really runs from the new folder and not from
        // a copy elsewhere.
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(fresh.first())).symLinkTarget(),
                 QFileInfo(root + "/2.0.5.0/tarvo").canonicalFilePath());
        QVERIFY(processesOf(root + "/2.0.4.0/tarvo").isEmpty());
    }

    void forcedUpdateInstallsWhileTheProgramRunsOn()
    {
        QVERIFY(standin.setAnswerData("/Public/orvelVersion",
                                      QJsonObject{{"needupdate", 1}, {"isforce", 1}, {"version", "2.0.5.0"},
                                                  {"zipUrl", url}}));
        qint64 pid = 0;
        startAndSignIn(&pid);
        QVERIFY(pid);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("2.0.5.0"), 30000);
        QVERIFY(QFileInfo(root + "/2.0.5.0/tarvo").isExecutable());
        // Time for an unwanted restart to show itself; without the wait the next two checks could
        // pass too early.
        QTest::qWait(500);
        // The same process id as at sign-in, and the only one, so the program was neither ended
        // nor started a second time.
        QCOMPARE(processesOf(root + "/2.0.4.0/tarvo"), QList<qint64>{pid});
        QVERIFY(processesOf(root + "/2.0.5.0/tarvo").isEmpty());
    }
};

QTEST_MAIN(tst_update_e2e)
#include "tst_update_e2e.moc"
