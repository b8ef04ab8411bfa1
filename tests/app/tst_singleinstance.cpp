// The real program runs once per user: a second start hands over and ends with 0, and a run killed
// with SIGKILL leaves nothing that stops the next start.
#include "QtSingleApplication.h"
#include "TestSupport.h"

#include <QtTest>
#include <csignal>

class tst_singleinstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartEndsAndFirstStays();

private:
    QString program() const { return TestSupport::binaryDir() + QStringLiteral("/bin/tarvo"); }
    bool waitUntilServing(QProcess &p)
    {
        const QString socket = QtSingleApplication::serverPath(QStringLiteral("tarvo"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (p.state() != QProcess::Running)
                return false;
            if (QFileInfo::exists(socket))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
};

void tst_singleinstance::secondStartEndsAndFirstStays()
{
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program(), QStringList());
    QVERIFY(first.waitForStarted());
    QVERIFY2(waitUntilServing(first), "the first instance never started serving");

    QProcess second;
    second.start(program(), {QStringLiteral("--any"), QStringLiteral("args")});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // Killed without a chance to clean up: the lock and socket stay behind.
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(5000));

    QProcess third;
    third.start(program(), QStringList());
    QVERIFY(third.waitForStarted());
    QVERIFY2(waitUntilServing(third), "a start after a killed run did not run");
    QVERIFY(!third.waitForFinished(1000)); // still running: it took the stale lock over
    third.kill();
    third.waitForFinished(5000);
}

QTEST_MAIN(tst_singleinstance)
#include "tst_singleinstance.moc"
