/*
 * Checks how an answer time becomes a level and that each line test reports under its own URL.
 * startTest() sends a POST, and a good answer leads to sigNetworkDelay with the level and the URL,
 * while a failed one gives no signal. The clock is replaceable, so the measured time can be fixed
 * instead of depending on the machine.
 */
#include <QtTest>

#include "DeployStandIn.h"
#include "StandInService.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelNetworkTestUtils.h"

// The server-line test: one POST per line-test URL, the answer time turned into a level.
class tst_OrvelNetworkTestUtils : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
    }

    void init() { QVERIFY(m_standin.reset()); }
    // The injected clock refers to a local variable of the test, so it must be removed before
    // anything else asks for the time.
    void cleanup() { OrvelNetworkTestUtils::setClockForTesting(nullptr); }

    void level_data()
    {
        // The rows sit on both sides of each limit: level 1 starts at 300 ms, level 2 at 600 ms,
        // and a negative time counts as 0.
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("level");
        QTest::newRow("0") << qint64(0) << 0;
        QTest::newRow("299") << qint64(299) << 0;
        QTest::newRow("300") << qint64(300) << 1;
        QTest::newRow("599") << qint64(599) << 1;
        QTest::newRow("600") << qint64(600) << 2;
        QTest::newRow("19 s") << qint64(19000) << 2;
        QTest::newRow("clock went back") << qint64(-50) << 0;
    }
    void level()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, level);
        QCOMPARE(OrvelNetworkTestUtils::levelForElapsed(elapsed), level);
    }

    void everyLineAnswersWithItsOwnUrl()
    {
        // Every test starts at the same injected instant; the answers are read 350 ms later.
        qint64 fake = 1000000;
        // Captured by reference, so raising the variable later moves the clock for tests already
        // started.
        OrvelNetworkTestUtils::setClockForTesting([&fake] { return fake; });
        OrvelNetworkTestUtils &tester = OrvelNetworkTestUtils::instance();
        QSignalSpy delays(&tester, &OrvelNetworkTestUtils::sigNetworkDelay);

        const QMap<int, QString> urls = OrvelHttpApi::getLineTestUrls();
        for (const QString &url : urls)
            tester.startTest(url);
        // The event loop has not run since the tests started, so every answer is read at 1000350:
        // 350 ms, hence level 1.
        fake += 350;
        QTRY_COMPARE(delays.count(), 4);
        QStringList seen;
        for (const QVariantList &args : delays) {
            QCOMPARE(args.at(0).toInt(), 1);
            seen << args.at(1).toString();
        }
        // Answers may arrive in any order, so both lists are sorted before they are compared.
        seen.sort();
        QStringList expected = urls.values();
        expected.sort();
        QCOMPARE(seen, expected);
        const QVector<StandInService::Request> records = m_standin.requestsTo("/new/KqV1/Public/test");
        QCOMPARE(records.size(), 4);
        for (const StandInService::Request &r : records)
            QCOMPARE(r.method, QStringLiteral("POST"));
    }

    void failingLineGivesNoLevel()
    {
        OrvelNetworkTestUtils &tester = OrvelNetworkTestUtils::instance();
        QSignalSpy delays(&tester, &OrvelNetworkTestUtils::sigNetworkDelay);
        QVERIFY(m_standin.setFault({{"path", "/new/KqV1/Public/test"}, {"errorCode", 500}, {"count", 1}}));
        tester.startTest(OrvelHttpApi::getLineTestUrls().value(0));
        // Waits until the first request has used up the single fault, so that it cannot hit the
        // second test instead.
        QTRY_COMPARE(m_standin.requests().size(), 1);
        // A second, healthy test proves the first one has had its answer by then.
        tester.startTest(OrvelHttpApi::getLineTestUrls().value(7));
        QTRY_COMPARE(delays.count(), 1);
        QCOMPARE(delays.first().at(1).toString(), OrvelHttpApi::getLineTestUrls().value(7));
    }
};

QTEST_MAIN(tst_OrvelNetworkTestUtils)
#include "tst_orvelnetworktestutils.moc"
