#include <QtTest>

#include "log/OrvelLogger.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A child process (this program, started again) sets the logger up and crashes on purpose; the
// crash report must be in its run folder and the child must still die of its signal.
class tst_crashreport : public QObject
{
    Q_OBJECT

private slots:
    void reportInRunFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("null write") << "segv" << int(SIGSEGV) << "SIGSEGV";
        QTest::newRow("abort") << "abort" << int(SIGABRT) << "SIGABRT";
        QTest::newRow("division") << "fpe" << int(SIGFPE) << "SIGFPE";
    }

    void reportInRunFolder()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, name);

        // Own data root per row, so each child's run folder is its own.
        QTemporaryDir home(QDir(qEnvironmentVariable("TARVO_TEST_TMP", QDir::tempPath())).filePath("crashXXXXXX"));
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVO_CRASH_CHILD", how);
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), signal);

        const QString runDir = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QVERIFY2(QFileInfo(runDir).isDir(), qPrintable(runDir));
        const QStringList reports = QDir(runDir).entryList({"crash-*.txt"}, QDir::Files);
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().endsWith(QStringLiteral("-%1.txt").arg(signal)));
        QFile file(QDir(runDir).filePath(reports.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        QVERIFY2(report.contains(QStringLiteral("Signal: %1 (%2)").arg(signal).arg(name)), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("Version: 2.0.4.0")));
        const QString trace = report.section(QStringLiteral("Backtrace:\n"), 1);
        QVERIFY2(trace.count(QLatin1Char('\n')) >= 3, qPrintable(report));
        // The child logged before it crashed; its log is intact next to the report.
        QFile log(QDir(runDir).filePath("action.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("about to crash"));
    }
};

// The faults here are on purpose: under the sanitizer build its checks must not report them before
// the signal arrives (its own signal handling is turned off in this test's environment).
__attribute__((no_sanitize("undefined"))) static int crashChild(int argc, char **argv, const QByteArray &how)
{
    QCoreApplication app(argc, argv);
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    OrvelLogger &logger = OrvelLogger::instance();
    printf("%s\n", qPrintable(logger.getLogDir()));
    fflush(stdout);
    qInfo("about to crash");
    if (how == "segv") {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (how == "abort") {
        abort();
    } else if (how == "fpe") {
        volatile int zero = 0;
        volatile int x = 1 / zero;
        (void)x;
        raise(SIGFPE);  // not every CPU traps on division
    }
    return 0;
}

int main(int argc, char **argv)
{
    const QByteArray how = qgetenv("TARVO_CRASH_CHILD");
    if (!how.isEmpty())
        return crashChild(argc, argv, how);
    QCoreApplication app(argc, argv);
    tst_crashreport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
