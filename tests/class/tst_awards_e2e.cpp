// Awards and likes with the real program under Xvfb and the private sound server: student01 runs
// the real program, tarvo-peer is the teacher. Award mode shows the stage; the medal lands at the
// bottom edge of the program's own tile with its rope above it, a more gift flies too; back in
// the normal view a like plays its frames and its sound reaches the speaker.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "ScreenPixels.h"
#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
const QString kClass = QStringLiteral("5000501");
const QString kProgram = QStringLiteral("30001");

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;

using ScreenPixels::grab;
using ScreenPixels::pixelsNear;
} // namespace

class tst_awards_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void awardModeShowsTheStage();
    void medalLandsAtTheTileWithItsRope();
    void moreGiftFlies();
    void likeShowsItsFramesAndIsHeard();

private:
    bool programLogHas(const QString &text);
    // The screen rectangle of the student tile the program logged for the award, null if none.
    QRect loggedTile(const QString &prize);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString programLog;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    SinkRecorder speaker;
    bool failed = false;
};

bool tst_awards_e2e::programLogHas(const QString &text)
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog.contains(text);
}

QRect tst_awards_e2e::loggedTile(const QString &prize)
{
    programLogHas(QString());
    const QRegularExpression line(QStringLiteral("award %1 flies onto the student tile at screen (-?\\d+),(-?\\d+) (\\d+)x(\\d+)")
                                      .arg(prize));
    QRegularExpressionMatch m;
    QRect rect;
    auto it = line.globalMatch(programLog);
    while (it.hasNext()) {
        m = it.next();
        rect = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return rect;
}

void tst_awards_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();
    QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVO_DEPLOY_CONFIG", deployPath);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestSupport::testTmpDir() + "/no-bus");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(clickAt(login, QPoint(320, 270)));
    QVERIFY(XdoTool::run({"type", "--delay", "20", student.username}));
    QVERIFY(XdoTool::run({"key", "Tab"}));
    QVERIFY(XdoTool::run({"type", "--delay", "20", student.password}));
    QVERIFY(XdoTool::run({"key", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty() && !visibleWindows(pid).contains(login), 20000);
    const QString home = visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", kClass));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, {home})).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
}

void tst_awards_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    speaker.stop();
    programLogHas(QString());
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << programLog.right(20000);
}

void tst_awards_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_awards_e2e::awardModeShowsTheStage()
{
    const QRect window = XdoTool::windowGeometry(classWindow);
    QVERIFY(!window.isEmpty());
    // The normal view has no stage colour yet.
    const QColor stage(0x3c, 0x32, 0x85);
    const QRect middle(window.x() + window.width() / 4, window.y() + window.height() / 4, window.width() / 3, window.height() / 2);
    const int before = pixelsNear(grab(window), middle.translated(-window.topLeft()), stage, 45);
    teacher->send({{"type", 410}, {"data", QJsonObject{{"classid", kClass}, {"type", 1}}}, {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(grab(window), middle.translated(-window.topLeft()), stage, 45) > before + 2000, 20000);
    // The teacher's picture arrives on its tile at the top right: no longer the tile's grey.
    QTRY_VERIFY_WITH_TIMEOUT(programLogHas(QStringLiteral("award teacher tile resized")), 5000);
}

void tst_awards_e2e::medalLandsAtTheTileWithItsRope()
{
    teacher->send({{"type", 405},
                   {"data", QJsonObject{{"classid", kClass}, {"tid", "9101"}, {"sids", QJsonArray{kProgram}}, {"awardid", 2}}},
                   {"receiver", ""}});
    QRect tile;
    QTRY_VERIFY_WITH_TIMEOUT(!(tile = loggedTile(QStringLiteral("2"))).isNull(), 20000);
    QTest::qWait(2500); // the flight and the rope
    // Where the medal's gold ends above its picture's lower edge, read from the picture itself.
    const QColor gold("#ffc623");
    const auto lowestRow = [&gold](const QImage &image, const QRect &area) {
        for (int y = area.bottom(); y >= area.top(); --y) {
            if (pixelsNear(image, QRect(area.left(), y, area.width(), 1), gold, 30) >= 3)
                return y;
        }
        return -1;
    };
    const QImage medal(QString::fromLocal8Bit(qgetenv("TARVO_SOURCE_DIR")) + QStringLiteral("/resources/image/class/medal_big.png"));
    QVERIFY(!medal.isNull());
    const int goldAboveEdge = medal.height() - 1 - lowestRow(medal, medal.rect());

    const QPoint origin(tile.x() - 100, tile.y() - 250);
    const QImage shot = grab(QRect(origin, QSize(tile.width() + 200, tile.height() + 260)));
    const QRect column = QRect(tile.center().x() - 60, tile.y() - 250, 120, tile.height() + 255).translated(-origin);
    // The picture's lower edge is the tile's lower edge, to the pixel.
    QCOMPARE(lowestRow(shot, column) + origin.y(), tile.bottom() - goldAboveEdge);
    QVERIFY2(pixelsNear(shot, QRect(0, 0, shot.width(), shot.height()), QColor("#a8753a"), 30) > 40, "no rope");
}

void tst_awards_e2e::moreGiftFlies()
{
    teacher->send({{"type", 405},
                   {"data", QJsonObject{{"classid", kClass}, {"tid", "9101"}, {"sids", QJsonArray{kProgram}}, {"awardid", 7}}},
                   {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(!loggedTile(QStringLiteral("7")).isNull(), 20000);
}

void tst_awards_e2e::likeShowsItsFramesAndIsHeard()
{
    teacher->send({{"type", 410}, {"data", QJsonObject{{"classid", kClass}, {"type", 0}}}, {"receiver", ""}});
    QTest::qWait(1000);
    speaker.clear();
    teacher->send({{"type", 403},
                   {"data", QJsonObject{{"classid", kClass}, {"uid", kProgram}, {"type", 2}, {"name", "Lily Chen"},
                                        {"animation", ""}, {"score", 1}}},
                   {"receiver", ""}});
    // The love frames: the heart's red over the class window.
    const QRect window = XdoTool::windowGeometry(classWindow);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(grab(window), QRect(QPoint(0, 0), window.size()), QColor("#ff4d6d"), 30) > 2000, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(SoundAnalysis::rms(speaker.last(300)) > 300, 10000);
}

QTEST_MAIN(tst_awards_e2e)
#include "tst_awards_e2e.moc"
