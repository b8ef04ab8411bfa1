// Live sound end to end under Xvfb: the real program as the student beside tarvo-peer as the
// teacher, on the test's private PulseAudio. The peer's microphone is a generated 880 Hz tone and
// it writes what it hears to a WAV file; the program's microphone hears a 440 Hz tone and its
// speaker is the null sink whose monitor the test records. The teacher's 402 (microphone off)
// silences the program at the peer, and the next one (on) brings it back.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "ToneMicrophone.h"
#include "XdoTool.h"

#include "utils/OrvelMessageType.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {
const QString kClassId = QStringLiteral("5000501");
constexpr double kTeacherTone = 880;
constexpr double kStudentTone = 440;
constexpr double kHeard = 1500;
constexpr double kQuiet = 150;

bool pactl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

class tst_sound_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void teacherToneReachesTheProgramsSpeaker();
    void programsMicrophoneReachesThePeer();
    void teachersMicrophoneOffSilencesTheProgram();

private:
    // The tone's amplitude over the last ms of the peer's WAV file (NaN while it holds less).
    double heardByPeer(double frequency, int ms = 300) const;
    // Waits until the peer hears the tone. A level over a few hundred ms can dip for a moment (a
    // late packet), so the wait ends when it first holds: QTRY looks at its condition again after
    // it held, and such a dip then failed the check.
    bool heardOnce(double frequency, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return heardByPeer(frequency) > kHeard; }, timeoutMs);
    }

    StandInService standin;
    BrokerFixture broker;
    ToneMicrophone microphone{QStringLiteral("tarvo_tone_mic")};
    SinkRecorder speaker;
    QString deployPath;
    QString peerWav;
    QProcess program;
    std::unique_ptr<PeerProcess> teacher;
};

double tst_sound_e2e::heardByPeer(double frequency, int ms) const
{
    int rate = 0;
    const QVector<qint16> all = SoundAnalysis::readWav(peerWav, &rate);
    const int n = rate * ms / 1000;
    if (rate <= 0 || all.size() < n)
        return qQNaN();
    return SoundAnalysis::toneAmplitude(all.mid(all.size() - n), frequency, rate);
}

void tst_sound_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs an X server and the private sound server (run_isolated.sh xvfb)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    // The program's microphone (the default source it takes first) hears the student's tone.
    QVERIFY2(microphone.start(kStudentTone, 4000), qPrintable(microphone.errorString()));
    QVERIFY(pactl({QStringLiteral("set-default-source"), microphone.sourceName()}));
    QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));

    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120)); // running now
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray())); // no notice box
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();
    QVERIFY(RealProgram::start(program, QStringLiteral("tarvo"), RealProgram::environment(deployPath)));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, student.username, student.password));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login),
                             20000);
    const QString home = XdoTool::visibleWindows(pid).first();

    // The teacher, in the class first: a tone as its microphone, what it hears into a file.
    peerWav = TestSupport::testTmpDir() + QStringLiteral("/teacher-heard.wav");
    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, QStringLiteral("teacher"), kClassId,
                           {QStringLiteral("--mic-tone"), QString::number(kTeacherTone), QStringLiteral("--record"), peerWav}));
    QVERIFY2(teacher->waitFor(QStringLiteral("ready")), qPrintable(teacher->stderrText()));
    QVERIFY(teacher->events(QStringLiteral("error")).isEmpty());
    QCOMPARE(teacher->events(QStringLiteral("live-record")).size(), 1);

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = XdoTool::firstJoinButton(home)).isNull(), 20000);
    QVERIFY(XdoTool::clickAt(home, join.x(), join.y()));
    QTRY_VERIFY_WITH_TIMEOUT(XdoTool::visibleWindows(pid).size() == 2, 20000);
}

void tst_sound_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    teacher.reset();
    RealProgram::stop(program);
    speaker.stop();
}

void tst_sound_e2e::teacherToneReachesTheProgramsSpeaker()
{
    QVERIFY(teacher);
    QVERIFY2(QTest::qWaitFor([&] { return speaker.toneOverLast(kTeacherTone, 300) > kHeard; }, 30000),
             qPrintable(QString::number(speaker.toneOverLast(kTeacherTone, 300))));
    // The program does not play its own microphone.
    QVERIFY2(speaker.toneOverLast(kStudentTone, 300) < kQuiet, qPrintable(QString::number(speaker.toneOverLast(kStudentTone, 300))));
}

void tst_sound_e2e::programsMicrophoneReachesThePeer()
{
    QVERIFY(teacher);
    // Generous: a loaded machine (or the sanitizer build) delays the program's first sound.
    QVERIFY2(heardOnce(kStudentTone, 60000), qPrintable(QString::number(heardByPeer(kStudentTone))));
    // The peer's file holds what it received, not its own tone.
    QVERIFY2(heardByPeer(kTeacherTone) < kQuiet, qPrintable(QString::number(heardByPeer(kTeacherTone))));
    // And it saw the student's level from that sound.
    const QString uid = StandInService::student().id;
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(teacher->lines.cbegin(), teacher->lines.cend(), [&](const QJsonObject &e) {
        return e.value("event").toString() == QLatin1String("live-level") && e.value("uid").toString() == uid
            && e.value("level").toInt() > 5;
    }), 10000);
}

void tst_sound_e2e::teachersMicrophoneOffSilencesTheProgram()
{
    QVERIFY(teacher);
    QVERIFY2(heardOnce(kStudentTone, 60000), qPrintable(QString::number(heardByPeer(kStudentTone))));
    const QString uid = StandInService::student().id;
    const auto microphoneOn = [&](int enabled) {
        teacher->send(QJsonObject{{QStringLiteral("type"), OrvelMessageType::IM_DEVICE_STATE},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("classid"), kClassId},
                                                                       {QStringLiteral("uid"), uid},
                                                                       {QStringLiteral("enabled"), enabled},
                                                                       {QStringLiteral("type"), 8}}},
                                  {QStringLiteral("receiver"), QString()}});
    };
    microphoneOn(0);
    // The program's microphone was muted (the engine says so to the others), not the peer's ear.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(teacher->lines.cbegin(), teacher->lines.cend(), [&](const QJsonObject &e) {
        return e.value("event").toString() == QLatin1String("live-mute") && e.value("uid").toString() == uid
            && e.value("kind").toString() == QLatin1String("mic") && e.value("muted").toBool();
    }), 10000);
    // What was sent before the mute plays out; then the tone is gone for good. One quiet moment
    // proves nothing: a stall of the program (the animated lesson starts about now) can leave a gap
    // before its last frames from before the mute arrive. So: 800 ms of silence, and 800 more.
    QVERIFY2(QTest::qWaitFor([&] { return heardByPeer(kStudentTone, 800) < kQuiet; }, 15000),
             qPrintable(QString::number(heardByPeer(kStudentTone, 800))));
    const int heardBefore = SoundAnalysis::readWav(peerWav).size();
    QTRY_VERIFY_WITH_TIMEOUT(SoundAnalysis::readWav(peerWav).size() >= heardBefore + 48000 * 8 / 10, 5000);
    QVERIFY2(heardByPeer(kStudentTone, 800) < kQuiet, qPrintable(QString::number(heardByPeer(kStudentTone, 800))));
    microphoneOn(1);
    QVERIFY2(heardOnce(kStudentTone, 10000), qPrintable(QString::number(heardByPeer(kStudentTone))));
}

QTEST_MAIN(tst_sound_e2e)
#include "tst_sound_e2e.moc"
