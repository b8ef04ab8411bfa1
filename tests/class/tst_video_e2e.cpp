// The real program's live video in a class under Xvfb, against the stand-in service and a private
// broker: student01 runs the real program; tarvo-peer is the teacher and, as the other student,
// student02. The peers see the program's pictures; the teacher moves the class to the other live
// engine and the program answers and shows itself there; the teacher switches the program's
// microphone off, a student cannot switch it on again nor fake a like; the teacher's like is
// reported once; the broker dies (the window says so, the report of it fails once and is kept)
// and comes back (the report is resent, the peers see the program again).
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "XdoTool.h"
#include "StandInService.h"
#include "TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

const QString kClass = QStringLiteral("5000501");
const QString kProgram = QStringLiteral("30001");
const QString kTrack = QStringLiteral("/logstores/tarvo-platform-log/track");

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;
using XdoTool::windowGeometry;

bool xdotool(const QStringList &args) { return XdoTool::run(args); }

QList<QJsonObject> about(const PeerProcess &peer, const QString &event, const QString &uid)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : peer.events(event)) {
        if (e.value("uid").toString() == uid)
            out << e;
    }
    return out;
}

int framesSeen(const PeerProcess &peer, const QString &uid)
{
    int count = 0;
    for (const QJsonObject &e : about(peer, "live-frames", uid))
        count += e.value("count").toInt();
    return count;
}

} // namespace

class tst_video_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void peersSeeTheProgramsPictures();
    void engineSwitchOrderedByTheTeacher();
    void teacherSwitchesTheMicrophoneOff();
    void studentCannotUnmuteNorLike();
    void teachersLikeIsReportedOnce();
    void brokerOutageIsShownAndReported();
    void brokerBackResendsAndPeersSeeTheProgram();

private:
    QVector<StandInService::Request> tracks(const QString &type) const;
    bool programLogHas(const QString &text);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString programLog;
    QString home;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    std::unique_ptr<PeerProcess> classmate;
    bool failed = false;
};

QVector<StandInService::Request> tst_video_e2e::tracks(const QString &type) const
{
    QVector<StandInService::Request> out;
    for (const StandInService::Request &r : standin.requestsTo(kTrack)) {
        if (r.field("type") == type && r.field("uid") == kProgram)
            out << r;
    }
    return out;
}

bool tst_video_e2e::programLogHas(const QString &text)
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog.contains(text);
}

void tst_video_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVO_DEPLOY_CONFIG", deployPath);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestSupport::testTmpDir() + "/no-bus");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    // Sign in by typed X input and join from the first class card, with both peers in the class.
    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(clickAt(login, QPoint(320, 270)));
    QVERIFY(xdotool({"type", "--delay", "20", student.username}));
    QVERIFY(xdotool({"key", "Tab"}));
    QVERIFY(xdotool({"type", "--delay", "20", student.password}));
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty() && !visibleWindows(pid).contains(login), 20000);
    home = visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", kClass));
    classmate = std::make_unique<PeerProcess>();
    QVERIFY(classmate->start(deployPath, "student02@example.com", "pass5678", "student", kClass));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    QVERIFY2(classmate->waitFor("ready"), qPrintable(classmate->stderrText()));

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, {home})).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
}

void tst_video_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    if (classmate)
        classmate->finish();
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    programLogHas(QString());
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << programLog.right(20000);
}

void tst_video_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_video_e2e::peersSeeTheProgramsPictures()
{
    for (PeerProcess *peer : {teacher.get(), classmate.get()}) {
        QTRY_VERIFY2_WITH_TIMEOUT(!about(*peer, "live-join", kProgram).isEmpty(), qPrintable(peer->stderrText()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!about(*peer, "live-first-frame", kProgram).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(framesSeen(*peer, kProgram) >= 5, 20000);
    }
    const QJsonObject first = about(*teacher, "live-first-frame", kProgram).first();
    QCOMPARE(first.value("width").toInt(), 320);
    QCOMPARE(first.value("height").toInt(), 240);
}

void tst_video_e2e::engineSwitchOrderedByTheTeacher()
{
    // The class runs on engine type 2 (service code 5); the teacher orders type 1 (code 2).
    teacher->send({{"type", 682}, {"data", QJsonObject{{"rtc_sdk_type", 2}}}, {"receiver", ""}});
    QVERIFY2(teacher->waitForMessage(683), qPrintable(teacher->stderrText()));
    const QJsonObject answer = teacher->messages(683).first();
    QCOMPARE(answer.value("sender").toObject().value("userId").toString(), kProgram);
    QCOMPARE(answer.value("data").toObject(), (QJsonObject{{"rtc_sdk_type", 2}, {"result", 0}}));
    // The program left the channel of type 2.
    QTRY_VERIFY_WITH_TIMEOUT(!about(*teacher, "live-leave", kProgram).isEmpty(), 20000);

    // The peers follow on type 1 and see the program's pictures there.
    for (PeerProcess *peer : {teacher.get(), classmate.get()}) {
        const int before = about(*peer, "live-first-frame", kProgram).size();
        peer->send({{"engine", "switch"}, {"engineType", 1}});
        QTRY_VERIFY_WITH_TIMEOUT(!peer->events("live-switched").isEmpty(), 20000);
        QCOMPARE(peer->events("live-switched").last().value("engineType").toInt(), 1);
        QTRY_VERIFY2_WITH_TIMEOUT(about(*peer, "live-first-frame", kProgram).size() > before,
                                  qPrintable(peer->stderrText()), 20000);
    }
    // The same order again is for the engine in use: no second answer.
    teacher->send({{"type", 682}, {"data", QJsonObject{{"rtc_sdk_type", 2}}}, {"receiver", ""}});
    QVERIFY(teacher->waitFor("sent"));
    QTest::qWait(1500);
    QCOMPARE(teacher->messages(683).size(), 1);
}

void tst_video_e2e::teacherSwitchesTheMicrophoneOff()
{
    teacher->send({{"type", 402},
                   {"data", QJsonObject{{"classid", kClass}, {"enabled", 0}, {"type", 8}, {"uid", kProgram}}},
                   {"receiver", ""}});
    const auto micMuted = [](const PeerProcess &peer) {
        const QList<QJsonObject> mutes = about(peer, "live-mute", kProgram);
        return !mutes.isEmpty() && mutes.last().value("kind").toString() == "mic" && mutes.last().value("muted").toBool();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(micMuted(*teacher), qPrintable(teacher->stderrText()), 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(micMuted(*classmate), qPrintable(classmate->stderrText()), 20000);
}

void tst_video_e2e::studentCannotUnmuteNorLike()
{
    const int mutesBefore = about(*teacher, "live-mute", kProgram).size();
    standin.clearRequests();
    classmate->send({{"type", 402},
                     {"data", QJsonObject{{"classid", kClass}, {"enabled", 1}, {"type", 8}, {"uid", kProgram}}},
                     {"receiver", ""}});
    classmate->send({{"type", 403},
                     {"data", QJsonObject{{"classid", kClass}, {"uid", kProgram}, {"type", 2}, {"name", "Lily Chen"},
                                          {"animation", ""}, {"score", 1}}},
                     {"receiver", ""}});
    // Both reached the program (the teacher, as a member, hears them too), and changed nothing.
    QVERIFY(teacher->waitForMessage(403));
    QTest::qWait(2000);
    QCOMPARE(about(*teacher, "live-mute", kProgram).size(), mutesBefore);
    QVERIFY(standin.requestsTo("/ClassRecords/clickLike").isEmpty());
}

void tst_video_e2e::teachersLikeIsReportedOnce()
{
    standin.clearRequests();
    teacher->send({{"type", 403},
                   {"data", QJsonObject{{"classid", kClass}, {"uid", kProgram}, {"type", 1}, {"name", "Lily Chen"},
                                        {"animation", ""}, {"score", 1}}},
                   {"receiver", ""}});
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/ClassRecords/clickLike").size(), 1, 20000);
    QTest::qWait(1500); // every engine delivers the like: still one report
    QCOMPARE(standin.requestsTo("/ClassRecords/clickLike").size(), 1);
}

void tst_video_e2e::brokerOutageIsShownAndReported()
{
    const qint64 pid = program.processId();
    standin.clearRequests();
    // The like's animation of the slot before may still be fading: the next window of the program
    // must be the tip.
    QTRY_VERIFY_WITH_TIMEOUT(newWindow(pid, {home, classWindow}).isEmpty(), 20000);
    QVERIFY(standin.setFault({{"path", kTrack}, {"status", 500}, {"count", 1}}));
    broker.stop(true);
    // The tip stands over the class window as a window of its own. It fades after a few seconds,
    // so its place and the picture are taken as soon as it shows, and not looked for again.
    QString tip;
    QRect tipArea;
    QVERIFY(QTest::qWaitFor([&] {
        return !(tip = newWindow(pid, {home, classWindow})).isEmpty() && !(tipArea = windowGeometry(tip)).isEmpty();
    }, 20000));

    // A picture of the class window with the tip, as the X server shows it.
    const QRect area = windowGeometry(classWindow);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QVERIFY(!shot.isNull());
    const QByteArray dir = qgetenv("TARVO_SCREENSHOT_DIR");
    const QString file = (dir.isEmpty() ? TestSupport::testTmpDir() : QString::fromLocal8Bit(dir))
        + QStringLiteral("/class-video-network-disconnect.png");
    QVERIFY(shot.save(file));
    // The tip lies inside the class window.
    QVERIFY2(area.intersects(tipArea), qPrintable(QStringLiteral("class window %1,%2 %3x%4, tip %5,%6 %7x%8")
                                                       .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                                                       .arg(tipArea.x()).arg(tipArea.y()).arg(tipArea.width())
                                                       .arg(tipArea.height())));

    QTRY_VERIFY_WITH_TIMEOUT(programLogHas("live video network disconnect"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(tracks("SDKDeviceReport").size(), 1, 20000);
    QVERIFY(tracks("SDKDeviceReport").first().field("data").contains("\"rmk\":\"rtc disconnect\""));
}

void tst_video_e2e::brokerBackResendsAndPeersSeeTheProgram()
{
    const int joinsBefore = about(*teacher, "live-join", kProgram).size();
    const int framesBefore = framesSeen(*teacher, kProgram);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    // The failed report goes again, once, and arrives.
    QTRY_COMPARE_WITH_TIMEOUT(tracks("SDKDeviceReport").size(), 2, 30000);
    QCOMPARE(tracks("SDKDeviceReport").at(1).field("data"), tracks("SDKDeviceReport").at(0).field("data"));
    for (PeerProcess *peer : {teacher.get(), classmate.get()}) {
        QTRY_VERIFY2_WITH_TIMEOUT(!peer->events("live-resumed").isEmpty(), qPrintable(peer->stderrText()), 30000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(about(*teacher, "live-join", kProgram).size() > joinsBefore
                                 || framesSeen(*teacher, kProgram) > framesBefore + 5,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(framesSeen(*teacher, kProgram) > framesBefore + 5, 30000);
    QTest::qWait(2000);
    QCOMPARE(tracks("SDKDeviceReport").size(), 2);
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_MAIN(tst_video_e2e)
#include "tst_video_e2e.moc"
