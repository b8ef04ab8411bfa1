#include <QtTest>

#include "task/OrvelPingThread.h"

#include <unistd.h>

// Real pings of the loopback address through the ping layer, by ICMP and by the system tool.
class tst_pingthread : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        bool ok;
        ulong ms;
        QThread *thread;
    };

    // Collects results through a queued connection to this (GUI-thread) object.
    void collect(OrvelPingThread &ping, QVector<Result> &results)
    {
        connect(&ping, &OrvelPingThread::sigPingFinished, this,
                [&results](bool ok, ulong ms) { results.append({ok, ms, QThread::currentThread()}); });
    }

private slots:
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        qputenv("TARVO_PING_BACKEND", backend.toUtf8());
        if (backend == "icmp" && geteuid() != 0)
            QSKIP("raw ICMP needs root here");
    }

    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("icmp") << "icmp";
        QTest::newRow("tool") << "tool";
    }

    void loopbackReplies()
    {
        OrvelPingThread ping;
        QVector<Result> results;
        collect(ping, results);
        ping.startPing(QStringLiteral("127.0.0.1"), 3);
        ping.startPing(QString(), 5);  // running: changes nothing
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, 15000);
        QTRY_VERIFY(ping.isFinished());
        QCOMPARE(results.size(), 3);
        for (const Result &r : results) {
            QVERIFY(r.ok);
            QVERIFY(r.ms < 1000);
            QCOMPARE(r.thread, QThread::currentThread());
        }
    }

    void badHostGivesOneFailure()
    {
        OrvelPingThread ping;
        QVector<Result> results;
        collect(ping, results);
        ping.startPing(QString(), 3);
        QTRY_VERIFY(ping.isFinished());
        QTRY_COMPARE(results.size(), 1);
        QVERIFY(!results.first().ok);
        QCOMPARE(results.first().ms, 0ul);
    }

    // A private address that is routed nowhere: every request is reported, as a failure (lost,
    // or refused by a router on the way).
    void lostRequestsAreReported()
    {
        OrvelPingThread ping;
        QVector<Result> results;
        collect(ping, results);
        ping.startPing(QStringLiteral("10.255.255.1"), 2);
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 20000);
        for (const Result &r : results)
            QVERIFY(!r.ok);
    }

    void stopAndDeleteDuringSeries()
    {
        auto ping = std::make_unique<OrvelPingThread>();
        QVector<Result> results;
        collect(*ping, results);
        ping->startPing(QStringLiteral("127.0.0.1"), 30);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), 10000);
        ping->stopPing();
        QTRY_VERIFY_WITH_TIMEOUT(ping->isFinished(), 5000);
        QVERIFY(results.size() < 30);

        // A running series ends with its owner; no reply arrives afterwards.
        ping->startPing(QStringLiteral("127.0.0.1"), 30);
        const int before = results.size();
        QTRY_VERIFY_WITH_TIMEOUT(results.size() > before, 10000);
        QElapsedTimer clock;
        clock.start();
        ping.reset();
        QVERIFY(clock.elapsed() < 5000);
        const int atDelete = results.size();
        QCoreApplication::processEvents();
        QCOMPARE(results.size(), atDelete);
    }
};

QTEST_GUILESS_MAIN(tst_pingthread)
#include "tst_pingthread.moc"
