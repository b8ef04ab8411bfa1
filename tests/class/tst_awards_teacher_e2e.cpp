// Awards and teaching audio from the teacher's side, under Xvfb with the private sound server:
// bin/tarvo-teacher holds the class, tarvo-peer is the student. Every press is a real click at the
// place the program logged for that control: award mode from the bottom bar's mode choice, the
// crown prize, the "More gifts" popup; then, back in the class view, the voice panel downloads the
// MP3 voice, plays it on the speaker with its time running, and stops it when another row starts.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "StandInService.h"
#include "TeacherProgram.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {
// Today's third class: the one whose material carries the MP3 among its voices.
const QString kClass = QStringLiteral("5000502");
const int kClassMode = 410;
const int kAward = 405;
// The stand-in's voices of the class: the third is the MP3, the first a WAV.
const int kMp3Row = 2;
const int kWavRow = 0;

QJsonObject lastData(const QList<QJsonObject> &messages)
{
    return messages.isEmpty() ? QJsonObject() : messages.last().value(QStringLiteral("data")).toObject();
}
} // namespace

class tst_awards_teacher_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void awardModeFromTheBottomBar();
    void crownPrizeReachesTheStudent();
    void moreGiftsListTheSeventhToTheTenth();
    void voicePanelDownloadsPlaysAndStops();

private:
    QString log();
    QMap<QString, QRect> loggedPlaces(const QString &head);
    bool waitForPlace(const QString &head, const QString &name, QRect *place, int timeoutMs = 20000);
    bool click(const QRect &place) { return XdoTool::clickOnScreen(place.center()); }
    bool choose(const QRect &combo, const QString &key);
    int countInLog(const QString &text) { return log().count(text); }
    QStringList voiceFiles(const QString &suffix) const;

    StandInService standin;
    BrokerFixture broker;
    QProcess program;
    QString programLog;
    std::unique_ptr<PeerProcess> student;
    SinkRecorder speaker;
    bool failed = false;
};

QString tst_awards_teacher_e2e::log()
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog;
}

QMap<QString, QRect> tst_awards_teacher_e2e::loggedPlaces(const QString &head)
{
    return TeacherProgram::placesInLog(log(), head);
}

bool tst_awards_teacher_e2e::waitForPlace(const QString &head, const QString &name, QRect *place, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !(*place = loggedPlaces(head).value(name)).isEmpty(); }, timeoutMs);
}

// A real click opens the combo's list; the key moves to the next or previous entry and Return takes it.
bool tst_awards_teacher_e2e::choose(const QRect &combo, const QString &key)
{
    if (!click(combo))
        return false;
    QTest::qWait(500); // the list opens
    return XdoTool::run({"key", key}) && XdoTool::run({"key", "Return"});
}

QStringList tst_awards_teacher_e2e::voiceFiles(const QString &suffix) const
{
    QStringList out;
    QDirIterator it(qEnvironmentVariable("HOME"), {QStringLiteral("*.") + suffix}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/voice/")))
            out << path;
    }
    return out;
}

void tst_awards_teacher_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    standin.trustCa();
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    const QString deployPath = broker.deployConfigPath();
    QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));

    // The student is in the class before the teacher comes.
    const StandInService::Account s = StandInService::student();
    student = std::make_unique<PeerProcess>();
    QVERIFY(student->start(deployPath, s.username, s.password, QStringLiteral("student"), kClass));
    QVERIFY2(student->waitFor(QStringLiteral("ready")), qPrintable(student->stderrText()));

    program.setProcessEnvironment(RealProgram::environment(deployPath));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + QStringLiteral("/bin/tarvo-teacher"), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    QString error;
    QVERIFY2(TeacherProgram::enterClass(program, standin, *student, kClass, &error),
             qPrintable(error + QLatin1Char('\n') + log().right(4000)));
}

void tst_awards_teacher_e2e::cleanupTestCase()
{
    if (student)
        student->finish();
    student.reset();
    RealProgram::stop(program);
    speaker.stop();
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << log().right(20000);
}

void tst_awards_teacher_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_awards_teacher_e2e::awardModeFromTheBottomBar()
{
    QRect combo;
    QVERIFY(waitForPlace(QStringLiteral("bottom tool buttons on screen:"), QStringLiteral("classModeCombox"), &combo));
    QVERIFY(choose(combo, QStringLiteral("Down")));
    QVERIFY(QTest::qWaitFor(
        [&] { return lastData(student->messages(kClassMode)).value(QStringLiteral("type")).toInt(-1) == 1; }, 20000));
    // The teacher's own award stage with its tools.
    QRect crown;
    QVERIFY(waitForPlace(QStringLiteral("award tools on screen:"), QStringLiteral("1"), &crown));
}

void tst_awards_teacher_e2e::crownPrizeReachesTheStudent()
{
    QRect crown;
    QVERIFY(waitForPlace(QStringLiteral("award tools on screen:"), QStringLiteral("1"), &crown));
    const int before = student->messages(kAward).size();
    QVERIFY(click(crown));
    QVERIFY(student->waitForMessage(kAward, before + 1));
    const QJsonObject data = lastData(student->messages(kAward));
    QCOMPARE(data.value(QStringLiteral("awardid")).toVariant().toString(), QStringLiteral("1"));
    QCOMPARE(data.value(QStringLiteral("classid")).toString(), kClass);
    // The crown also flies on the teacher's own stage.
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("award 1 flies onto the student tile")), 10000);
}

void tst_awards_teacher_e2e::moreGiftsListTheSeventhToTheTenth()
{
    QRect more;
    QVERIFY(waitForPlace(QStringLiteral("award tools on screen:"), QStringLiteral("btnMore"), &more));
    QVERIFY(click(more));
    QTRY_VERIFY_WITH_TIMEOUT(!loggedPlaces(QStringLiteral("more gifts on screen:")).isEmpty(), 10000);
    const QMap<QString, QRect> gifts = loggedPlaces(QStringLiteral("more gifts on screen:"));
    QCOMPARE(gifts.keys(), (QStringList{"10", "7", "8", "9"}));
    for (const QRect &gift : gifts)
        QVERIFY(!gift.isEmpty());

    // A gift of the popup is an award like the others.
    const int before = student->messages(kAward).size();
    QVERIFY(click(gifts.value(QStringLiteral("8"))));
    QVERIFY(student->waitForMessage(kAward, before + 1));
    QCOMPARE(lastData(student->messages(kAward)).value(QStringLiteral("awardid")).toVariant().toString(),
             QStringLiteral("8"));
}

void tst_awards_teacher_e2e::voicePanelDownloadsPlaysAndStops()
{
    // Back to the class view through the award stage's own mode choice.
    QRect combo;
    QVERIFY(waitForPlace(QStringLiteral("award tools on screen:"), QStringLiteral("comboBox"), &combo));
    const int toolLines = countInLog(QStringLiteral("bottom tool buttons on screen:"));
    QVERIFY(choose(combo, QStringLiteral("Up")));
    QVERIFY(QTest::qWaitFor(
        [&] { return lastData(student->messages(kClassMode)).value(QStringLiteral("type")).toInt(-1) == 0; }, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(QStringLiteral("bottom tool buttons on screen:")) > toolLines, 20000);
    QRect voiceButton;
    QVERIFY(waitForPlace(QStringLiteral("bottom tool buttons on screen:"), QStringLiteral("btnVoice"), &voiceButton));
    QVERIFY(click(voiceButton));
    QRect mp3Row;
    QRect wavRow;
    QVERIFY(waitForPlace(QStringLiteral("voice rows on screen:"), QString::number(kMp3Row), &mp3Row));
    QVERIFY(waitForPlace(QStringLiteral("voice rows on screen:"), QString::number(kWavRow), &wavRow));

    // A row not downloaded yet downloads on a press; the service serves each file once.
    QVERIFY(voiceFiles(QStringLiteral("mp3")).isEmpty());
    QVERIFY(click(mp3Row));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/files/voice-7001-3.mp3")).size(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(voiceFiles(QStringLiteral("mp3")).size(), 1, 20000);
    QVERIFY(click(wavRow));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/files/voice-7001-1.wav")).size(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(voiceFiles(QStringLiteral("wav")).size(), 1, 20000);
    QTest::qWait(300); // the row takes its downloaded look
    QCOMPARE(countInLog(QStringLiteral("OrvelLiveVoiceItem::startPlay")), 0);

    // The MP3 (3 s) plays: heard at the speaker's monitor, its time running.
    const QString mp3Name = QStringLiteral("\"Fruit song\"");
    speaker.clear();
    QVERIFY(click(mp3Row));
    QTRY_COMPARE_WITH_TIMEOUT(countInLog(QStringLiteral("OrvelLiveVoiceItem::startPlay")), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(SoundAnalysis::rms(speaker.last(200)) > 300, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("voice %1 at 00:01 of 00:03").arg(mp3Name)), 10000);

    // Another row starts: the MP3 row stops first, where its time stood.
    QVERIFY(click(wavRow));
    QTRY_COMPARE_WITH_TIMEOUT(countInLog(QStringLiteral("OrvelLiveVoiceItem::startPlay")), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QRegularExpression(QStringLiteral("stopPlay\\.\\.\\. at 00:0[12]"))), 5000);
    QVERIFY(!log().contains(QStringLiteral("voice %1 at 00:03").arg(mp3Name)));
}

QTEST_MAIN(tst_awards_teacher_e2e)
#include "tst_awards_teacher_e2e.moc"
