// The server-line dialog against the stand-in: the four offered lines, the signal level of each line
// from its test request (time through the tester's clock), OK versus closing, the chosen line in the
// next request, and the second test pass after the dialog is gone.
#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelNetworkTestUtils.h"
#include "utils/OrvelRole.h"
#include "view/login/OrvelNetworkSettingDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
qint64 g_now = 0;
// Line indexes as the dialog counts them; the lines in between exist but stay hidden.
const QList<int> kShown{0, 2, 6, 7};
} // namespace

class tst_networksetting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shownLines();
    void signalLevels_data();
    void signalLevels();
    void failedTestsKeepNoSignal();
    void okSetsLineClosingKeepsIt();
    void chosenLineCarriesNextRequest();
    void secondPass();
    void secondPassAfterDialogIsGone();

private:
    QVector<StandInService::Request> lineTests() const
    {
        return standin.requestsTo("/new/KqV1/Public/test") + other.requestsTo("/new/KqV1/Public/test");
    }
    bool setFault(const QJsonObject &fault) { return standin.setFault(fault) && other.setFault(fault); }
    bool releaseHangs() { return standin.releaseHangs() && other.releaseHangs(); }

    StandInService standin;
    StandInService other; // serves line 6
    std::unique_ptr<QSignalSpy> results; // every level reported during one test function
    // Tells cleanup() that no results will come, so that it does not wait for a count.
    bool testsFail = false;
    // Counts results, not requests: four for each dialog made, and four more if its second pass
    // runs.
    int expectedResults = 0; // line tests the test function starts, all answered
    // Can be a member because QTEST_MAIN creates the application before the test object; a widget
    // made earlier would abort.
    QWidget parent;
};

void tst_networksetting::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    other.trustCa();
    // Four distinct test addresses, so that each shown line gets its own result (HTTPS lines
    // on two services, line 7 on plain HTTP).
    const QString path = TestSupport::testTmpDir() + "/lines-deploy.ini";
    QVERIFY(DeployStandIn::writeFile(standin, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression("line2=[^\n]*"), "line2=https://localhost:" + QString::number(standin.httpsPort()));
    text.replace(QRegularExpression("line6=[^\n]*"), "line6=" + other.httpsBase());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    // Loaded after the rewriting, so that the changed addresses are the ones in use.
    QVERIFY(DeployStandIn::load(path));
    const QStringList urls = OrvelHttpApi::getLineTestUrls().values();
    // The set drops duplicates: fewer than 4 means that two lines share an address and their
    // results could not be told apart.
    QCOMPARE(QSet<QString>(urls.begin(), urls.end()).size(), 4);

    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    // The function reads g_now at each call, so changing the variable moves the tester's time at
    // once.
    OrvelNetworkTestUtils::setClockForTesting([] { return g_now; });
    parent.setWindowFlags(Qt::FramelessWindowHint);
    parent.resize(645, 500);
    parent.show();
}

void tst_networksetting::init()
{
    QVERIFY(standin.reset() && other.reset());
    // A new spy for each data row counts from zero.
    results = std::make_unique<QSignalSpy>(&OrvelNetworkTestUtils::instance(), &OrvelNetworkTestUtils::sigNetworkDelay);
    testsFail = false;
    expectedResults = 0;
    // The clock stands still unless a test moves it, so an answer to an untouched test measures 0
    // ms.
    g_now = 1000;
    // Keeps the second pass out of the way unless a test shortens the delay. The value is static
    // and would otherwise carry over.
    OrvelNetworkSettingDialog::secondPassDelayMs = 60000;
}

void tst_networksetting::cleanup()
{
    // Tests still under way would report into the next test function's dialog: let them end.
    QVERIFY(releaseHangs());
    // Failed tests report nothing that could be counted, so a fixed wait lets them finish.
    if (testsFail)
        QTest::qWait(200);
    else
        QTRY_COMPARE(results->count(), expectedResults);
    QVERIFY(standin.reset() && other.reset());
    // The chosen line is shared by the whole program, and the next dialog would open with it
    // checked.
    OrvelHttpApi::lineIndex = 0;
}

void tst_networksetting::shownLines()
{
    expectedResults = 4;
    OrvelNetworkSettingDialog dialog(&parent);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Network Setting"));
    QCOMPARE(dialog.contentWidget()->parentWidget()->height(), 256 + 36);
    for (int line = 0; line < OrvelNetworkSettingDialog::kLineCount; ++line) {
        QCOMPARE(dialog.radioButton(line)->isVisible(), kShown.contains(line));
        QCOMPARE(dialog.signalLabel(line)->isVisible(), kShown.contains(line));
    }
    QCOMPARE(dialog.radioButton(0)->text(), QStringLiteral("Main Line (default)"));
    QVERIFY(dialog.radioButton(0)->isChecked());
    // Two by two: Main and China backup on top, Hong Kong and China backup 2 below.
    auto pos = [&](int line) { return dialog.radioButton(line)->mapTo(&dialog, QPoint()); };
    QCOMPARE(pos(0).y(), pos(6).y());
    QCOMPARE(pos(2).y(), pos(7).y());
    QVERIFY(pos(0).y() < pos(2).y());
    QCOMPARE(pos(0).x(), pos(2).x());
    QVERIFY(pos(0).x() < pos(6).x());
    // Every offered line is tested once.
    QTRY_COMPARE(lineTests().size(), 4);
}

void tst_networksetting::signalLevels_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("level");
    // The rows sit on both sides of the borders: below 300 ms is level_0, 300 to 599 is level_1,
    // and 600 or more is level_2.
    QTest::newRow("299 ms") << 299 << "level_0";
    QTest::newRow("300 ms") << 300 << "level_1";
    QTest::newRow("599 ms") << 599 << "level_1";
    QTest::newRow("600 ms") << 600 << "level_2";
    QTest::newRow("3 s") << 3000 << "level_2";
}

void tst_networksetting::signalLevels()
{
    expectedResults = 4;
    QFETCH(int, elapsed);
    QFETCH(QString, level);
    // The stand-in holds every test answer until the clock has moved on.
    QVERIFY(setFault({{"path", "/new/KqV1/Public/test"}, {"hang", true}}));
    OrvelNetworkSettingDialog dialog(&parent);
    dialog.show();
    // The tests must have started before the clock moves, or their start time would already
    // include the added milliseconds.
    QTRY_COMPARE(lineTests().size(), 4);
    for (int line : kShown)
        QVERIFY(!dialog.signalLabel(line)->property("network").isValid());
    // With 299 the clock goes from 1000 to 1299. The held answers then arrive at 1299, the
    // measured time is 299 and the level is level_0.
    g_now += elapsed;
    QVERIFY(releaseHangs());
    for (int line : kShown)
        QTRY_COMPARE(dialog.signalLabel(line)->property("network").toString(), level);
}

void tst_networksetting::failedTestsKeepNoSignal()
{
    QVERIFY(setFault({{"path", "/new/KqV1/Public/test"}, {"status", 503}}));
    testsFail = true;
    // The dialog is not shown here, yet four requests arrive: making it is enough to start the
    // tests.
    OrvelNetworkSettingDialog dialog(&parent);
    QTRY_COMPARE(lineTests().size(), 4);
    QTest::qWait(200);
    QCOMPARE(results->count(), 0);
    // A line without a result has no "network" property at all, which differs from having the
    // weakest level.
    for (int line : kShown)
        QVERIFY(!dialog.signalLabel(line)->property("network").isValid());
}

void tst_networksetting::okSetsLineClosingKeepsIt()
{
    // Three dialogs with four line tests each. Their results count even if the dialog has closed
    // before they arrive.
    expectedResults = 12;
    {
        OrvelNetworkSettingDialog dialog(&parent);
        dialog.show();
        QTest::mouseClick(dialog.radioButton(2), Qt::LeftButton);
        QCOMPARE(dialog.getSelectedLine(), 2);
        QCOMPARE(OrvelHttpApi::lineIndex, 0); // only OK applies it
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(OrvelHttpApi::lineIndex, 2);
    {
        OrvelNetworkSettingDialog dialog(&parent);
        dialog.show();
        // A new dialog starts from the line applied last, not from the default.
        QVERIFY(dialog.radioButton(2)->isChecked());
        QTest::mouseClick(dialog.radioButton(6), Qt::LeftButton);
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(OrvelHttpApi::lineIndex, 2);
    {
        OrvelNetworkSettingDialog dialog(&parent);
        dialog.show();
        QTest::mouseClick(dialog.radioButton(7), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(OrvelHttpApi::lineIndex, 2);
}

void tst_networksetting::chosenLineCarriesNextRequest()
{
    expectedResults = 4;
    {
        OrvelNetworkSettingDialog dialog(&parent);
        dialog.show();
        QTest::mouseClick(dialog.radioButton(6), Qt::LeftButton);
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(lineTests().size(), 4);
    QPointer<OrvelRequest> request = OrvelHttpApi::requestStudentLogin("student01", "pass1234");
    // The request object deletes itself when it has finished, so the pointer turning null marks
    // the end.
    QTRY_VERIFY(!request);
    const auto sent = other.requestsTo("/PcStudents/login");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, QStringLiteral("/new/NV1/PcStudents/login"));
}

void tst_networksetting::secondPass()
{
    expectedResults = 8;
    // Set before the dialog is made, so that it applies to this dialog's second pass.
    OrvelNetworkSettingDialog::secondPassDelayMs = 30;
    OrvelNetworkSettingDialog dialog(&parent);
    dialog.show();
    QTRY_COMPARE(lineTests().size(), 8);
    // The clock has not moved from 1000, so both passes measure 0 ms.
    for (int line : kShown)
        QTRY_COMPARE(dialog.signalLabel(line)->property("network").toString(), QStringLiteral("level_0"));
}

void tst_networksetting::secondPassAfterDialogIsGone()
{
    expectedResults = 4;
    OrvelNetworkSettingDialog::secondPassDelayMs = 100;
    QVERIFY(setFault({{"path", "/new/KqV1/Public/test"}, {"hang", true}}));
    {
        OrvelNetworkSettingDialog dialog(&parent);
        // The dialog is destroyed at the brace below, well before the 100 ms are over and with its
        // four tests unanswered.
        dialog.show();
    }
    // The timer fires and the held answers arrive with no dialog left to show them.
    QTest::qWait(300);
    // 300 ms have passed, three times the delay, and the count is still that of the first pass.
    QCOMPARE(lineTests().size(), 4);
    QVERIFY(releaseHangs());
    // The tester still reports the four answers, with no dialog listening; they must not reach a
    // deleted one.
    QTRY_COMPARE(results->count(), 4);
    // Counted again, because the late answers must not set off new tests either.
    QCOMPARE(lineTests().size(), 4);
}

QTEST_MAIN(tst_networksetting)
#include "tst_networksetting.moc"
