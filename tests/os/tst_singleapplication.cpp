/*
 * Checks the single-instance class with real processes. The test executable holds kOwnId itself
 * from main onwards, and helper programs started through Child play the further instances. A
 * helper reports on standard output with lines such as running=1 or sent=1, and the tests compare
 * these with exit codes, with files on disk and with the messageReceived signal of the test's own
 * application. Output and messages arrive through the event loop, so most waits here are QTRY
 * macros that keep it turning. The kill test works under an id of its own and leaves the instance
 * held by the test process alone.
 */
#include "QtSingleApplication.h"

#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kOwnId = QStringLiteral("tarvo-os-test");

// A helper process and everything it printed so far.
struct Child
{
    // The QProcess destructor kills a helper that still runs, so a test that returns early does
    // not leave it behind.
    QProcess process;
    QByteArray output;

    // The connection is made before the start so that early output is not missed. The lambda keeps
    // this, so a Child has to stay at its address once started.
    void start(const QStringList &args)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this]() { output += process.readAllStandardOutput(); });
        process.start(QStringLiteral(SINGLEAPP_HELPER), args);
    }
    // Compares whole lines: "running=1\nsent=1\n" splits into "running=1", "sent=1" and an empty
    // rest, and "sent=10" would not match "sent=1".
    bool printed(const QByteArray &line) const { return output.split('\n').contains(line); }
};

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void firstInstance();
    void secondInstanceDeliversToFirst_data();
    void secondInstanceDeliversToFirst();
    void otherIdsDoNotMeet();
    void killedInstanceLeavesNoGuardBehind_data();
    void killedInstanceLeavesNoGuardBehind();
};

void TestSingleApplication::firstInstance()
{
    auto *app = qobject_cast<QtSingleApplication *>(qApp);
    QVERIFY(app);
    QCOMPARE(app->id(), kOwnId);
    QVERIFY(!app->isRunning());
    // Nobody to talk to: not delivered.
    QVERIFY(!app->sendMessage(QStringLiteral("raise_window_noop"), 5000));
    // Lock and socket sit in the user's private runtime folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!runtime.isEmpty());
    QVERIFY(QtSingleApplication::lockPath(kOwnId).startsWith(runtime + '/'));
    QVERIFY(QFile::exists(QtSingleApplication::lockPath(kOwnId)));
    QVERIFY(QFile::exists(QtSingleApplication::serverPath(kOwnId)));
    const QFileInfo socketInfo(QtSingleApplication::serverPath(kOwnId));
    // The mask holds the group and other bits alone, so mode 0600 or 0700 passes and one extra
    // bit, as in 0640, fails.
    QVERIFY(!(socketInfo.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
}

void TestSingleApplication::secondInstanceDeliversToFirst_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("start-up message") << QStringLiteral("raise_window_noop");
    // An empty text still has to arrive as a message of its own, with one signal.
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("课堂 – ünïcode");
    QTest::newRow("long") << QString(100000, QLatin1Char('x'));
}

void TestSingleApplication::secondInstanceDeliversToFirst()
{
    QFETCH(QString, message);
    // The spy has to exist before the helper starts, or an early message would go uncounted.
    QSignalSpy spy(qApp, SIGNAL(messageReceived(QString)));

    Child second;
    second.start({kOwnId, "send", message, "5000"});
    // Our event loop must run meanwhile: the child waits for our acknowledgement.
    QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, 15000);
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    QVERIFY2(second.printed("running=1"), second.output.constData());
    QVERIFY2(second.printed("sent=1"), second.output.constData());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), message);
}

void TestSingleApplication::otherIdsDoNotMeet()
{
    Child other;
    // This id begins with the one the test process holds, so running=0 shows that a shared prefix
    // is not enough for a match.
    other.start({kOwnId + QStringLiteral("-other"), "send", "hello", "300"});
    QTRY_COMPARE_WITH_TIMEOUT(other.process.state(), QProcess::NotRunning, 15000);
    QVERIFY2(other.printed("running=0"), other.output.constData());
    QVERIFY2(other.printed("sent=0"), other.output.constData());
}

void TestSingleApplication::killedInstanceLeavesNoGuardBehind_data()
{
    QTest::addColumn<bool>("startsAProgram");
    QTest::newRow("alone") << false;
    // A program it started lives on after it: the guard must not pass on to it.
    QTest::newRow("a program it started still runs") << true;
}

void TestSingleApplication::killedInstanceLeavesNoGuardBehind()
{
    QFETCH(bool, startsAProgram);
    const QString id = QStringLiteral("tarvo-os-test-killed");

    Child first;
    first.start({id, "first"});
    // The first helper must hold the id before anything is sent to it; this line is the sign that
    // it does.
    QTRY_VERIFY_WITH_TIMEOUT(first.printed("running=0"), 15000);
    qint64 startedPid = 0;
    if (startsAProgram) {
        Child spawn;
        spawn.start({id, "send", "spawn", "5000"});
        QTRY_VERIFY_WITH_TIMEOUT(spawn.printed("sent=1"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(first.output.contains("spawned:"), 15000);
        // The 8 is the length of "spawned:", so "spawned:4711\n" leaves "4711\n", and the cut at
        // the line end gives 4711.
        const QByteArray line = first.output.mid(first.output.indexOf("spawned:") + 8);
        startedPid = line.left(line.indexOf('\n')).toLongLong();
        QVERIFY(startedPid > 0);
        QTRY_COMPARE_WITH_TIMEOUT(spawn.process.state(), QProcess::NotRunning, 15000);
    }
    // The started program is no child of this test and would outlive it. The guard ends it on
    // early returns from a failed check too, and it copies the pid, so it has to stand after the
    // pid is read.
    auto stopStarted = qScopeGuard([startedPid]() {
        if (startedPid > 0)
            ::kill(pid_t(startedPid), SIGKILL);
    });
    first.process.kill(); // SIGKILL: no clean-up at all
    QVERIFY(first.process.waitForFinished(10000));
    // The crashed run left its lock and its socket file behind.
    QVERIFY(QFile::exists(QtSingleApplication::lockPath(id)));
    QVERIFY(QFile::exists(QtSingleApplication::serverPath(id)));

    Child next;
    next.start({id, "first"});
    // Both files still exist here, yet the answer is running=0: a leftover file does not count as
    // a running instance.
    QTRY_VERIFY_WITH_TIMEOUT(next.printed("running=0"), 15000);

    // The new instance is the one instance now and takes messages.
    Child later;
    later.start({id, "send", "hello", "5000"});
    QTRY_COMPARE_WITH_TIMEOUT(later.process.state(), QProcess::NotRunning, 15000);
    QVERIFY2(later.printed("running=1"), later.output.constData());
    QVERIFY2(later.printed("sent=1"), later.output.constData());
    QTRY_VERIFY(next.printed("received:hello"));

    Child quit;
    quit.start({id, "send", "quit", "5000"});
    QTRY_COMPARE_WITH_TIMEOUT(next.process.state(), QProcess::NotRunning, 15000);
    QCOMPARE(next.process.exitCode(), 0);
    // A clean exit removes the lock.
    QVERIFY(!QFile::exists(QtSingleApplication::lockPath(id)));
    // Lets the sender finish by itself before its Child goes out of scope.
    QTRY_COMPARE_WITH_TIMEOUT(quit.process.state(), QProcess::NotRunning, 15000);
}

int main(int argc, char **argv)
{
    // Takes the id before the tests run and keeps it until qExec returns; firstInstance relies on
    // this.
    QtSingleApplication app(kOwnId, argc, argv);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
