// tarvo-peer as the other member of a class: signed in at the stand-in service, its engines on a
// real broker, against the program's hub in this process (signed in as student 30001).
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "HubFixture.h"
#include "PeerProcess.h"
#include "SoundAnalysis.h"
#include "StandInService.h"
#include "TestSupport.h"

#include "controller/OrvelLiveMessageController.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelTeacherCheck.h"
#include "view/common/OrvelMessagePresenter.h"

#include "IOvLiveImEngine.h"
#include "OvTestCamera.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <memory>

using Peer = PeerProcess;

class TestPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void peerAndProgramExchangeMessages();
    void secondSignInFromAnotherProcessEndsTheClass();
    void badInputIsReportedAndSkipped();
    void peersSeeEachOthersPicturesMutesAndEngineSwitch();
    void peersHearEachOtherThroughFilesAndTones();

private:
    bool startHub();
    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    // Given both to the peers and to enterSampleClass, so that the hub and the peers meet in the
    // same class.
    const QString classId = QStringLiteral("5000500");
    // Keeps a plain pointer to handler once startHub has registered it; ownership stays with the
    // unique_ptr below, so the hub has to be destroyed first.
    std::unique_ptr<OrvelLiveMessageController> hub;
    std::unique_ptr<RecordingHandler> handler;
};

void TestPeer::initTestCase()
{
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    const QString standinFile = TestSupport::testTmpDir() + "/standin-deploy.ini";
    QVERIFY(DeployStandIn::writeFile(standin, standinFile));
    QVERIFY(broker.useInDeployConfig(standinFile));
    deployPath = broker.deployConfigPath();
}

// Qt Test calls this after every test function, including one that stopped at a failed check.
void TestPeer::cleanup()
{
    // Null after a test that used only peers.
    if (hub)
        hub->disponse();
    hub.reset();
    handler.reset();
    // A test's handler may capture that test's locals by reference, so it must not stay installed
    // for the next test.
    OrvelMessagePresenter::setHandlerForTesting({});
    // The session object is one for the whole process; without this the next test would start as
    // if already in class.
    OrvelSessionData::instance().setInClass(false);
}

// Signs the program in and returns true only when both of its engines are connected, or false
// after ten seconds. Sending before that could leave one engine out, and the tests count what both
// of them carry.
bool TestPeer::startHub()
{
    enterSampleClass(classId);
    // The tests write these types as bare numbers in the peer's commands: 103, 107 and 1. With
    // IM_USER_ENTER in the set, an echo of the hub's own announcement would be recorded too and
    // upset the counts.
    handler = std::make_unique<RecordingHandler>(
        QSet<int>{OrvelMessageType::IM_USER_ENTER, OrvelMessageType::IM_SWITCH_CLASS, OrvelMessageType::IM_TEXT_CHAT});
    hub = std::make_unique<OrvelLiveMessageController>();
    hub->addMessageHandler(handler.get());
    hub->onInvalidated();
    // qWaitFor keeps the event loop turning between checks, which the engines need to finish
    // signing in.
    return QTest::qWaitFor(
        [this] {
            for (const char *key : {OrvelLiveMessageController::MQTT_IM, OrvelLiveMessageController::TENCENT_IM}) {
                IOvLiveImEngine *e = hub->engine(QString::fromLatin1(key));
                // An engine that does not exist yet counts as not connected, so the wait goes on.
                if (!e || !e->isConnected())
                    return false;
            }
            return true;
        },
        10000);
}

void TestPeer::peerAndProgramExchangeMessages()
{
    const StandInService::Account t = StandInService::teacher();
    Peer teacher;
    QVERIFY(teacher.start(deployPath, t.username, t.password, "teacher", classId));
    // The peer has to be ready before the hub starts, because the hub announces itself only once
    // and a late subscriber would miss it.
    QVERIFY2(teacher.waitFor("ready"), qPrintable(teacher.stderrText()));
    QCOMPARE(teacher.events("signed-in").first().value("uid").toString(), t.id);
    // The student is listed although the hub has not signed in yet, so the list does not depend on
    // who is online. Role 0 is the teacher, 1 the student.
    const QJsonArray members = teacher.events("class").first().value("members").toArray();
    QVERIFY(members.contains(QJsonObject({{"uid", t.id}, {"role", 0}})));
    QVERIFY(members.contains(QJsonObject({{"uid", "30001"}, {"role", 1}})));
    QVERIFY(startHub());

    // The program announces itself; the peer accepts it once, though two engines carry it.
    const QString id = hub->sendMessage(OrvelMessageType::IM_USER_ENTER, {{"name", "S"}, {"capability", 1}}, QString());
    QVERIFY(!id.isEmpty());
    QVERIFY(teacher.waitFor("message"));
    const QJsonObject seen = teacher.events("message").first();
    QCOMPARE(seen.value("type").toInt(), 103);
    QCOMPARE(seen.value("data").toObject(), QJsonObject({{"name", "S"}, {"capability", 1}}));
    QCOMPARE(seen.value("sender").toObject(),
             QJsonObject({{"userId", "30001"}, {"userType", 1}, {"classId", classId}}));

    // The teacher moves the class on; the program accepts it once and the teacher check admits it.
    teacher.send({{"type", 107}, {"data", QJsonObject{{"classid", "5000501"}}}, {"receiver", ""}});
    QVERIFY(teacher.waitFor("sent"));
    QTRY_COMPARE_WITH_TIMEOUT(handler->received.size(), 1, 10000);
    const RecordingHandler::Received next = handler->received.first();
    QCOMPARE(next.type, 107);
    QCOMPARE(next.data.value("classid").toString(), QStringLiteral("5000501"));
    QCOMPARE(next.sender.value("userId").toString(), t.id);
    QVERIFY(OrvelTeacherCheck::admits(next.sender.value("userId").toString(), next.sender.value("userType").toInt()));
    // Confirmed by both of the peer's engines.
    const QString sentId = teacher.events("sent").first().value("uuid").toString();
    QVERIFY(teacher.waitFor("confirmed", 2));
    QCOMPARE(teacher.events("confirmed").at(0).value("uuid").toString(), sentId);
    QCOMPARE(teacher.events("confirmed").at(1).value("uuid").toString(), sentId);

    // A mark each way: nothing arrived twice meanwhile.
    teacher.send({{"type", 1}, {"data", QJsonObject{{"text", "mark"}}}});
    // Two in all: the class switch and this mark. A second copy of the switch would make it three.
    QTRY_COMPARE_WITH_TIMEOUT(handler->received.size(), 2, 10000);
    hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "mark"}}, QString());
    // Also two: the hub's announcement and its mark. The teacher's own two messages are not
    // reported back to it as received.
    QVERIFY(teacher.waitFor("message", 2));
    // Leaves time for the other engine's copy of the last mark, which the exact counts below would
    // then show.
    QTest::qWait(100);
    QCOMPARE(teacher.events("message").size(), 2);
    QCOMPARE(handler->received.size(), 2);

    // End of input: the peer leaves the class and ends.
    teacher.process.closeWriteChannel();
    QVERIFY(teacher.process.waitForFinished(10000));
    QCOMPARE(teacher.process.exitCode(), 0);
}

void TestPeer::secondSignInFromAnotherProcessEndsTheClass()
{
    QStringList boxes;
    // Stands in for the message box, which would otherwise wait for a user, and keeps its text.
    OrvelMessagePresenter::setHandlerForTesting(
        [&](QWidget *, const QString &, const QString &text) { boxes << text; });
    // Has to exist before the second sign-in, or the event could pass unrecorded.
    EventRecorder quits(OrvelEvents::FORCE_QUIT_CLASS);
    QVERIFY(startHub());
    const StandInService::Account s = StandInService::student();
    // The test rests on both sides using one account; with another id nobody would be signed out.
    QCOMPARE(s.id, QStringLiteral("30001"));
    Peer sameAccount;
    QVERIFY(sameAccount.start(deployPath, s.username, s.password, "student", classId));
    QVERIFY2(sameAccount.waitFor("ready"), qPrintable(sameAccount.stderrText()));
    // Comparing the whole list also rules out a second quit event, and the same goes for the boxes
    // below.
    QTRY_COMPARE_WITH_TIMEOUT(quits.payloads(), QStringList({"orvel_login"}), 10000);
    QCOMPARE(boxes, QStringList({"Your account is logined on another device!"}));
    QVERIFY(!hub->isActive());
    // The newer sign-in stays.
    QTest::qWait(200);
    // The peer that signed in last must not take its own sign-in for a rival's, even after a short
    // wait.
    QVERIFY(sameAccount.events("force-quit").isEmpty());
    QCOMPARE(sameAccount.process.state(), QProcess::Running);
}

void TestPeer::badInputIsReportedAndSkipped()
{
    const StandInService::Account t = StandInService::teacher();
    Peer teacher;
    QVERIFY(teacher.start(deployPath, t.username, t.password, "teacher", classId));
    QVERIFY2(teacher.waitFor("ready"), qPrintable(teacher.stderrText()));
    // Two different faults, one error each: the first line does not parse, the second is valid
    // JSON but gives the type as a string instead of a number.
    teacher.process.write("not json\n{\"type\":\"103\"}\n");
    QVERIFY(teacher.waitFor("error", 2));
    teacher.send({{"type", 1}, {"data", QJsonObject{{"text", "still here"}}}});
    QVERIFY(teacher.waitFor("sent"));
    QCOMPARE(teacher.process.state(), QProcess::Running);

    Peer nobody;
    QVERIFY(nobody.start(deployPath, t.username, "wrong", "teacher", classId));
    // A refused sign-in ends the process without any input being closed; exit code 4 tells it from
    // the 0 of a normal leave.
    QVERIFY(nobody.process.waitForFinished(20000));
    QCOMPARE(nobody.process.exitCode(), 4);
    QCOMPARE(nobody.events("error").size(), 1);
    QCOMPARE(nobody.events("error").first().value("step").toString(), QStringLiteral("sign-in"));
}

void TestPeer::peersHearEachOtherThroughFilesAndTones()
{
    // No sound server here: neither peer opens a device, the sound runs at the frames' own pace.
    const QString voice = SoundAnalysis::writeWav(TestSupport::testTmpDir() + "/voice.wav",
                                                  SoundAnalysis::sine(660, 44100, 44100 * 2, 6000), 44100);
    // Two seconds of 660 Hz at 44100 samples a second, a different rate from the 48000 of the
    // recording.
    QVERIFY(!voice.isEmpty());
    const QString heard = TestSupport::testTmpDir() + "/heard.wav";
    const StandInService::Account t = StandInService::teacher();
    const StandInService::Account s = StandInService::student();
    Peer teacher;
    Peer student;
    QVERIFY(teacher.start(deployPath, t.username, t.password, "teacher", classId, {"--mic-file", voice}));
    QVERIFY(student.start(deployPath, s.username, s.password, "student", classId, {"--record", heard}));
    // The first decoding of a run waits for the media framework to look at its plugins (a fresh
    // cache in every test run), which takes long on a loaded machine.
    QVERIFY2(teacher.waitFor("live-mic", 1, 90000), qPrintable(teacher.stderrText()));
    QCOMPARE(teacher.events("live-mic").first().value("source").toString(), QStringLiteral("file"));
    QVERIFY(student.waitFor("live-record"));
    // Reads the growing recording afresh on each call and measures one frequency in its last 14400
    // samples, which is 0.3 s at 48000. That window holds 198 whole periods of 660 Hz and 300 of
    // 1000 Hz, so neither tone leaks into the other's reading. A shorter file gives 0.0, which
    // keeps the caller polling.
    const auto lastOf = [&heard](double frequency) {
        const QVector<qint16> all = SoundAnalysis::readWav(heard);
        return all.size() < 14400 ? 0.0 : SoundAnalysis::toneAmplitude(all.mid(all.size() - 14400), frequency, 48000);
    };
    // The file's tone, resampled to the engine's rate, is what the student hears.
    QTRY_VERIFY2_WITH_TIMEOUT(lastOf(660) > 1500, qPrintable(QString::number(lastOf(660))), 30000);

    // A tone in place of the file; bad commands are reported and change nothing.
    teacher.send({{"engine", "mic-tone"}, {"frequency", -5}});
    student.send({{"engine", "record"}, {"path", TestSupport::testTmpDir() + "/no/such/folder/x.wav"}});
    QVERIFY(teacher.waitFor("error"));
    QCOMPARE(teacher.events("error").first().value("step").toString(), QStringLiteral("sound"));
    QVERIFY(student.waitFor("error"));
    teacher.send({{"engine", "mic-tone"}, {"frequency", 1000}});
    // Both conditions are needed: the new tone must be there and the file's tone gone, which shows
    // replacement and not mixing. It can hold only once the old tone has left the 0.3 s window.
    QTRY_VERIFY_WITH_TIMEOUT(lastOf(1000) > 1500 && lastOf(660) < 150, 10000);

    // Stopping leaves a whole file of what was written.
    student.send({{"engine", "stop-record"}});
    // The first event told of the start, the second tells of the stop. The refused record command
    // added none.
    QTRY_COMPARE_WITH_TIMEOUT(student.events("live-record").size(), 2, 10000);
    const QJsonObject stopped = student.events("live-record").last();
    QCOMPARE(stopped.value("recording").toBool(), false);
    const qint64 ms = stopped.value("ms").toVariant().toLongLong();
    QVERIFY2(ms > 1000, qPrintable(QString::number(ms)));
    int rate = 0;
    const QVector<qint16> file = SoundAnalysis::readWav(heard, &rate);
    QCOMPARE(rate, 48000);
    // Turns samples into milliseconds, so 96000 samples make 2000 ms, and the file must hold at
    // least the reported length. The cast comes before the multiplication because an int would
    // overflow after about 44 s of sound.
    QVERIFY2(qint64(file.size()) * 1000 / 48000 >= ms, qPrintable(QStringLiteral("%1 samples, %2 ms").arg(file.size()).arg(ms)));
}

QTEST_MAIN(TestPeer)
#include "tst_peer.moc"

void TestPeer::peersSeeEachOthersPicturesMutesAndEngineSwitch()
{
    // Two peers and no hub: what is checked here passes between two separate processes.
    const StandInService::Account t = StandInService::teacher();
    const StandInService::Account s = StandInService::student();
    Peer teacher;
    Peer student;
    QVERIFY(teacher.start(deployPath, t.username, t.password, "teacher", classId));
    QVERIFY(student.start(deployPath, s.username, s.password, "student", classId));
    // Lists uids in the order reported and keeps repeats, which the engine switch below relies on
    // to tell a new join from an old one.
    auto joinsOf = [](const Peer &peer) {
        QStringList uids;
        for (const QJsonObject &o : peer.events("live-join"))
            uids << o.value("uid").toString();
        return uids;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(joinsOf(student).contains(t.id) && joinsOf(teacher).contains(s.id),
                              qPrintable(student.stderrText()), 20000);
    QVERIFY(joinsOf(student).contains(QString()));

    // Each sees the other's generated camera, in the other's colour, then a count each second.
    QVERIFY(student.waitFor("live-first-frame"));
    const QJsonObject first = student.events("live-first-frame").first();
    QCOMPARE(first.value("uid").toString(), t.id);
    QCOMPARE(first.value("width").toInt(), 320);
    const QColor got(first.value("colour").toString());
    // The camera's colour is derived from the uid, so the same function gives the expected value
    // in this process. Hue is compared with a tolerance, not for equality.
    const QColor want = OvTestCamera::colourOf(t.id);
    QVERIFY2(qAbs(got.hue() - want.hue()) < 12, qPrintable(got.name() + " " + want.name()));
    QVERIFY(student.waitFor("live-frames", 2));
    // More than three frames in the latest count shows that pictures keep coming after the first
    // one.
    QVERIFY(student.events("live-frames").last().value("count").toInt() > 3);
    QVERIFY(teacher.waitFor("live-quality"));
    QVERIFY(teacher.waitFor("live-level"));

    // The student's camera off: the teacher is told.
    student.send({{"engine", "mute-camera"}});
    QVERIFY(teacher.waitFor("live-mute"));
    QCOMPARE(teacher.events("live-mute").first(),
             QJsonObject({{"event", "live-mute"}, {"uid", s.id}, {"kind", "camera"}, {"muted", true}}));

    // The teacher moves to the other engine type: gone for the student until it follows.
    teacher.send({{"engine", "switch"}, {"engineType", 1}});
    QVERIFY(student.waitFor("live-leave"));
    QCOMPARE(student.events("live-leave").first().value("uid").toString(), t.id);
    // The teacher's uid is in the list already from the first join, so only later entries count.
    // With two joins noted here, mid(2) stays empty until a new one is reported.
    const int studentJoins = joinsOf(student).size();
    student.send({{"engine", "switch"}, {"engineType", 1}});
    QVERIFY(student.waitFor("live-switched"));
    QTRY_VERIFY_WITH_TIMEOUT(joinsOf(student).mid(studentJoins).contains(t.id), 20000);
    // The first picture is reported again after the switch, so video is running on the new engine
    // type and not just the join.
    QVERIFY(student.waitFor("live-first-frame", 2));

    teacher.process.closeWriteChannel();
    QVERIFY(teacher.process.waitForFinished(10000));
    QCOMPARE(teacher.process.exitCode(), 0);
}
