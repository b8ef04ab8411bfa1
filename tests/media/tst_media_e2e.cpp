// Class videos with the real program under Xvfb and the private sound server: student01 runs the
// real program, tarvo-peer is the teacher and a second tarvo-peer the other student. The teacher's
// 503 plays a video the program has not downloaded, maximised over the class (the colour bars on
// the screen, the stand-in's GET, the tone at the speaker); 2, 3 and 4 pause, resume and close it;
// the student's 503 opens nothing.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "SinkRecorder.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
const QString kClass = QStringLiteral("5000501");
const QString kVideo = QStringLiteral("video-7002-1");
const QString kVideoPath = QStringLiteral("/files/video-7002-1.mp4");
constexpr double kHeard = 1500;
constexpr double kVideoTone = 1000; // the sample video's tone (the test microphone plays 440 Hz)
constexpr double kQuiet = 300;

// How much of the middle line of the screen shows strongly coloured bars (0..1).
double barsOnScreen()
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int coloured = 0;
    int total = 0;
    for (int x = 0; x < image.width(); x += 4, ++total) {
        const QColor c = image.pixelColor(x, image.height() / 3);
        coloured += (c.saturation() > 150 && c.value() > 100) ? 1 : 0;
    }
    return total ? double(coloured) / total : 0;
}
} // namespace

class tst_media_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void teacherPlaysPausesResumesAndCloses();
    void studentOpensNothing();

private:
    QString programLog() const
    {
        QFile log(TestSupport::testTmpDir() + QStringLiteral("/program.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    void control(PeerProcess *from, int type)
    {
        from->send({{"type", 503}, {"data", QJsonObject{{"type", type}, {"videoid", kVideo}}}, {"receiver", ""}});
    }

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    std::unique_ptr<PeerProcess> teacher;
    std::unique_ptr<PeerProcess> student;
    SinkRecorder speaker;
    bool failed = false;
};

void tst_media_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    // The program fills its cache with the class videos when it joins: that first fetch hangs,
    // so the video is still undownloaded when the teacher plays it.
    QVERIFY(standin.setFault({{"path", kVideoPath}, {"hang", true}, {"count", 1}}));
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
    program.setStandardErrorFile(TestSupport::testTmpDir() + QStringLiteral("/program.log"));
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account me = StandInService::student();
    QVERIFY(XdoTool::clickAt(login, QPoint(320, 270)));
    QVERIFY(XdoTool::run({"type", "--delay", "20", me.username}));
    QVERIFY(XdoTool::run({"key", "Tab"}));
    QVERIFY(XdoTool::run({"type", "--delay", "20", me.password}));
    QVERIFY(XdoTool::run({"key", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login), 20000);
    const QString home = XdoTool::visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", kClass));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    student = std::make_unique<PeerProcess>();
    QVERIFY(student->start(deployPath, QStringLiteral("student02@example.com"), QStringLiteral("pass5678"), "student", kClass));
    QVERIFY2(student->waitFor("ready"), qPrintable(student->stderrText()));
    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = XdoTool::firstJoinButton(home)).isNull(), 20000);
    QVERIFY(XdoTool::clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::newWindow(pid, {home}).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(kVideoPath).size(), 1, 20000); // the cache fill, held
}

void tst_media_e2e::cleanupTestCase()
{
    for (auto *peer : {teacher.get(), student.get()}) {
        if (peer)
            peer->finish();
    }
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    speaker.stop();
    standin.reset();
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG")) {
        QFile log(TestSupport::testTmpDir() + QStringLiteral("/program.log"));
        if (log.open(QIODevice::ReadOnly))
            qWarning().noquote() << "program log:\n" << QString::fromUtf8(log.readAll().right(20000));
    }
}

void tst_media_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_media_e2e::teacherPlaysPausesResumesAndCloses()
{
    QVERIFY(barsOnScreen() < 0.2);
    control(teacher.get(), 1);
    // Maximised: the bars cross most of the screen; streamed from the main address; heard.
    QTRY_VERIFY_WITH_TIMEOUT(barsOnScreen() > 0.5, 20000);
    QCOMPARE(standin.requestsTo(kVideoPath).size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(kVideoTone, 300) > kHeard, 10000);

    control(teacher.get(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(kVideoTone, 300) < kQuiet, 10000);
    QVERIFY(barsOnScreen() > 0.5); // paused, still shown
    control(teacher.get(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(kVideoTone, 300) > kHeard, 10000);
    control(teacher.get(), 4);
    // The player stops and its window goes (what lies below may keep the last picture on a bare
    // X server, so the screen is not the witness here).
    QTRY_VERIFY_WITH_TIMEOUT(programLog().contains(QLatin1String("Media status changed QtAV::EndOfMedia")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(kVideoTone, 300) < kQuiet, 10000);
}

void tst_media_e2e::studentOpensNothing()
{
    const int fetched = standin.requestsTo(kVideoPath).size();
    control(student.get(), 1);
    // The teacher's next message arrives after the student's: by then the student's was dropped.
    teacher->send({{"type", 503}, {"data", QJsonObject{{"type", 2}, {"videoid", kVideo}}}, {"receiver", ""}});
    QTest::qWait(3000);
    QVERIFY(programLog().contains(QLatin1String("media control from a non-teacher ignored, sender \"30002\"")));
    QCOMPARE(standin.requestsTo(kVideoPath).size(), fetched);
    QVERIFY(speaker.toneOverLast(kVideoTone, 300) < kQuiet);
}

QTEST_MAIN(tst_media_e2e)
#include "tst_media_e2e.moc"
