#include <QtTest>

#include "task/OrvelPingThread.h"

#include <cstdio>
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

    // A normal user has no raw sockets here: the automatic choice must fall back to the tool.
    // Run as a child process under another user, when we may switch users.
    void normalUserFallsBackToTool()
    {
        QFETCH_GLOBAL(QString, backend);
        if (backend != "tool")
            QSKIP("runs once, with the automatic choice");
        if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs root and setpriv to run as another user");
        QProcess child;
        QProcessEnvironment env;
        env.insert("TARVO_PING_CHILD", "1");
        env.insert("HOME", "/tmp");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QStandardPaths::findExecutable("setpriv"),
                    {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("uid=65534 true true"));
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

// Pings the loopback address twice with the automatic backend and prints the user and results.
static int pingChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    OrvelPingThread ping;
    QByteArray out = "uid=" + QByteArray::number(geteuid());
    int results = 0;
    QObject::connect(&ping, &OrvelPingThread::sigPingFinished, &app, [&](bool ok, ulong) {
        out += ok ? " true" : " false";
        if (++results == 2)
            app.quit();
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    ping.startPing(QStringLiteral("127.0.0.1"), 2);
    app.exec();
    std::printf("%s\n", out.constData());
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TARVO_PING_CHILD"))
        return pingChild(argc, argv);
    QCoreApplication app(argc, argv);
    tst_pingthread test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pingthread.moc"
