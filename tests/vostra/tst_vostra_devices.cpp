// The local engine's device services against a private PulseAudio (null sink, sine and silent
// sources) and the test camera. Runs in the pulse mode of run_isolated.sh.
#include "OvCameraCapture.h"
#include "OvCpuVideoRender.h"
#include "OvLocalDeviceManager.h"
#include "OvLocalLiveEngine.h"
#include "OvMicLevelMeter.h"
#include "OvTestCamera.h"
#include "OvTestSoundPlayer.h"

#include "TestSupport.h"

#include <QAudioDeviceInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {
// These names are what the sound server calls its sink and sources, and they double as the device
// ids in the engine's lists.
const QString kSpeaker = QStringLiteral("tarvo_speaker");
const QString kSineMic = QStringLiteral("tarvo_sine_mic");
const QString kSilentMic = QStringLiteral("tarvo_silent_mic");

// pactl's output; false in ok when it failed.
QString pactl(const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    // A program that could not be started, ran over ten seconds, crashed or returned an error all
    // count as failed.
    const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // An empty result is not proof of failure, as unload-module prints nothing when it works. Such
    // callers need ok.
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

// A device is a pair of shown name and id; the tests compare the ids.
QStringList ids(const OvLiveDeviceList &list)
{
    QStringList out;
    for (const OvLiveDevice &d : list)
        out << d.second;
    return out;
}

// A short stereo tone as a WAV file, so a test can watch the player go round several times.
QString writeTone(const QString &path, int ms)
{
    const int rate = 44100;
    // 150 ms give 6615 frames, and at two channels of two bytes each 26460 bytes of sound.
    const int frames = rate * ms / 1000;
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        // The peak of 12000 is a bit over a third of full scale.
        const qint16 v = qint16(12000 * std::sin(2 * M_PI * 660 * i / rate));
        for (int c = 0; c < 2; ++c)
            pcm.append(reinterpret_cast<const char *>(&v), 2);
    }
    QByteArray wav("RIFF");
    // Numbers are copied in the machine's byte order. WAV wants little-endian, so the writer
    // relies on such a machine.
    auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size leaves out the first eight bytes: 36 bytes of remaining header plus the sound,
    // 26496 for a 150 ms tone.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    // The format block: 16 bytes long, plain PCM, two channels, the frame rate, bytes per second,
    // four bytes per frame, 16 bits per sample.
    u32(16); u16(1); u16(2); u32(rate); u32(rate * 4); u16(4); u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    return TestSupport::writeFile(path, wav);
}

// Records the sink's monitor: what the speaker really plays.
struct MonitorProbe {
    OvMicLevelMeter meter;
    QList<int> levels;
    bool start()
    {
        // The lambda holds this, so the probe must stay where it is while the meter runs.
        QObject::connect(&meter, &OvMicLevelMeter::levelMeasured, [this](int level) { levels << level; });
        for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
            if (info.deviceName() == kSpeaker + QStringLiteral(".monitor"))
                return meter.start(info.deviceName());
        }
        return false;
    }
    // Gives 0 also when no level has come since from. A check for silence must therefore first
    // wait until there are levels.
    int maxSince(int from) const
    {
        int m = 0;
        for (int i = from; i < levels.size(); ++i)
            m = qMax(m, levels.at(i));
        return m;
    }
};
} // namespace

// The tests share one sound server and one plugged state of the test camera, so each has to undo
// what it loads into the server. The camera is put back by init().
class TestVostraDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listsHoldTheServersDevicesAndTheTestCamera();
    void pollReportsOnlyChanges();
    void laterRefreshReadsOnceOnTheWorker();
    void levelFollowsTheMicrophone_data();
    void levelFollowsTheMicrophone();
    void levelScale_data();
    void levelScale();
    void testSoundPlaysOnTheSpeakerUntilStopped();
    void testSoundFailures_data();
    void testSoundFailures();
    void cameraTestFillsTheViewUntilStopped();
    void cameraTestSurvivesItsView();
    void oneCapturePerCamera();
};

void TestVostraDevices::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so the tests never touch the user's own
    // sound server.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs the private sound server (run_isolated.sh pulse)");
    // The variable may name a server that is not running, so it is asked once.
    QVERIFY2(!pactl({QStringLiteral("info")}).isEmpty(), "the private sound server does not answer");
}

void TestVostraDevices::init()
{
    // The switch is static and several tests leave the camera unplugged; without this the next
    // test would start with no camera.
    OvTestCamera::setPlugged(true);
}

void TestVostraDevices::listsHoldTheServersDevicesAndTheTestCamera()
{
    const OvLiveDeviceMap map = OvLocalDeviceManager::readDevices();
    QCOMPARE(ids(map.value(OV_DEVICE_SPEAKER)), QStringList{kSpeaker});
    // Both sources, and not the sink's monitor.
    QStringList micphones = ids(map.value(OV_DEVICE_MICPHONE));
    // The server's order is not part of the contract, so the ids are sorted before they are
    // compared.
    micphones.sort();
    QCOMPARE(micphones, (QStringList{kSilentMic, kSineMic}));
    QCOMPARE(map.value(OV_DEVICE_CAMERA), (OvLiveDeviceList{{OvTestCamera::deviceName(), OvTestCamera::deviceId()}}));

    OvTestCamera::setPlugged(false);
    QVERIFY(OvLocalDeviceManager::readDevices().value(OV_DEVICE_CAMERA).isEmpty());
    // Every type keeps its entry, empty or not.
    QCOMPARE(OvLocalDeviceManager::readDevices().keys(), (QList<int>{1, 2, 3}));
}

// Counts updates exactly: each change of the devices must give one, neither none nor two. The
// expected number goes up by one with each step.
void TestVostraDevices::pollReportsOnlyChanges()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    // A short interval lets a change show up quickly and fits many polls into the quiet wait
    // below.
    devices->setPollInterval(20);
    QSignalSpy updates(engine.liveObject(), &OvLiveObject::onLiveDeviceUpdate);
    devices->refreshDevices();
    QTRY_COMPARE(updates.count(), 1);
    // Chosen explicitly, so the check after the new sink appears has a known choice to compare
    // with. Selecting is not a device change and must not add an update.
    devices->selectSpeaker(kSpeaker);

    // Nothing changes: ten polls later still one update.
    QTest::qWait(200);
    QCOMPARE(updates.count(), 1);

    // pactl prints the index of the loaded module, which is needed to unload this one again.
    const QString module = pactl({"load-module", "module-null-sink", "sink_name=tarvo_plugged"});
    QVERIFY(!module.isEmpty());
    QTRY_COMPARE(updates.count(), 2);
    QVERIFY(ids(devices->deviceMap().value(OV_DEVICE_SPEAKER)).contains("tarvo_plugged"));
    // A new device leaves the choice alone.
    QCOMPARE(devices->currentSpeaker().second, kSpeaker);

    bool unloaded = false;
    pactl({"unload-module", module}, &unloaded);
    // The sink has to be gone, both for the next count and for the test that expects a single
    // speaker in the list.
    QVERIFY(unloaded);
    QTRY_COMPARE(updates.count(), 3);
    QVERIFY(!ids(devices->deviceMap().value(OV_DEVICE_SPEAKER)).contains("tarvo_plugged"));

    // The test camera goes and comes like any device.
    OvTestCamera::setPlugged(false);
    QTRY_COMPARE(updates.count(), 4);
    QVERIFY(devices->deviceMap().value(OV_DEVICE_CAMERA).isEmpty());
    OvTestCamera::setPlugged(true);
    QTRY_COMPARE(updates.count(), 5);

    // refreshDevices always reports, changed or not.
    devices->refreshDevices();
    QTRY_COMPARE(updates.count(), 6);
}

void TestVostraDevices::laterRefreshReadsOnceOnTheWorker()
{
    // The start-up's read: nothing is read while the caller waits, calls meanwhile share one read,
    // and the lists arrive with one update.
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    // With a minute between polls no regular read can fall into the test and add an update of its
    // own.
    devices->setPollInterval(60000);
    devices->setLaterReadDelay(50);
    QSignalSpy updates(engine.liveObject(), &OvLiveObject::onLiveDeviceUpdate);
    devices->refreshDevicesLater();
    devices->refreshDevicesLater();
    // Checked before the event loop runs again: the calls have returned, but no list has been
    // filled in.
    QVERIFY(devices->deviceMap().isEmpty());
    QTRY_COMPARE(updates.count(), 1);
    QVERIFY(ids(devices->deviceMap().value(OV_DEVICE_SPEAKER)).contains(kSpeaker));
    // Three times the read delay, enough for a second read to show itself if the two calls had not
    // been merged.
    QTest::qWait(150);
    QCOMPARE(updates.count(), 1);
}

void TestVostraDevices::levelFollowsTheMicrophone_data()
{
    QTest::addColumn<QString>("micphone");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // The bounds are wide, since the test is about hearing the chosen source and not about its
    // exact level.
    QTest::newRow("sine source") << kSineMic << 30 << 100;
    QTest::newRow("silent source") << kSilentMic << 0 << 2;
}

void TestVostraDevices::levelFollowsTheMicrophone()
{
    QFETCH(QString, micphone);
    QFETCH(int, low);
    QFETCH(int, high);
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    devices->refreshDevices();
    devices->selectMicphone(micphone);
    QCOMPARE(devices->currentMicphone().second, micphone);
    QSignalSpy levels(engine.liveObject(), &OvLiveObject::onLiveVolumeChange);
    devices->enableMicphoneTest(true);
    // The meter exists only while the test is on, which makes the pointer a sign of whether the
    // device is open.
    QVERIFY(devices->micphoneMeter());
    QCOMPARE(devices->micphoneMeter()->deviceName(), micphone);
    QTRY_VERIFY_WITH_TIMEOUT(levels.count() >= 6, 10000);
    // The first block may straddle the start; the rest must sit in the range.
    for (int i = 2; i < levels.count(); ++i) {
        // The empty uid marks the level as the user's own.
        QCOMPARE(levels.at(i).at(0).toString(), QString());
        const int level = levels.at(i).at(1).toInt();
        QVERIFY2(level >= low && level <= high, qPrintable(QString::number(level)));
    }

    // Off closes the device: no level follows.
    devices->enableMicphoneTest(false);
    QVERIFY(!devices->micphoneMeter());
    // Levels already queued are delivered first. Taken earlier, the count would miss them and they
    // would look like levels measured after the stop.
    QCoreApplication::processEvents();
    const int count = levels.count();
    // Long enough for three more blocks, had the device stayed open.
    QTest::qWait(3 * OvMicLevelMeter::kBlockMs);
    QCOMPARE(levels.count(), count);
}

// The scale is the size of the peak against 32768, in percent: 16384 * 100 / 32768 is 50. 32767
// gives 99.997 and must still read as 100, so cutting off the fraction would fail. -32768 has no
// positive partner in 16 bits and shows whether the sign is taken off in a wider type.
void TestVostraDevices::levelScale_data()
{
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("level");
    QTest::newRow("silence") << 0 << 0;
    QTest::newRow("half") << 16384 << 50;
    QTest::newRow("full") << 32767 << 100;
    QTest::newRow("negative full scale") << -32768 << 100;
    QTest::newRow("negative half") << -16384 << 50;
}

void TestVostraDevices::levelScale()
{
    QFETCH(int, peak);
    QFETCH(int, level);
    QCOMPARE(OvMicLevelMeter::levelOf(qint16(peak)), level);
}

// Checks both ends: what the player says it has played, and what the sink's monitor really
// carries.
void TestVostraDevices::testSoundPlaysOnTheSpeakerUntilStopped()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    devices->refreshDevices();
    devices->selectSpeaker(kSpeaker);
    MonitorProbe probe;
    QVERIFY(probe.start());
    // Without some levels the following check for silence would pass on an empty list. The first
    // level is then left out of it.
    QTRY_VERIFY(probe.levels.size() >= 3);
    QVERIFY2(probe.maxSince(1) <= 1, "the sink plays something before the test sound");

    // The shipped tune: it is decoded and reaches the speaker.
    const QString tune = TestSupport::sourceDir() + "/resources/audioTest/studentPlayerTest.mp3";
    devices->playTestAudio(tune, true);
    const OvTestSoundPlayer *player = devices->testSoundPlayer();
    QVERIFY(player && player->isActive());
    // 0.3 s of sound taken by the device, which shows that decoding is over and playback runs.
    QTRY_VERIFY_WITH_TIMEOUT(player->processedUSecs() > 300000, 10000);
    QCOMPARE(player->deviceName(), kSpeaker);
    // Only levels from here on count, so the tune must still be heard after playback is known to
    // run.
    const int heardFrom = probe.levels.size();
    QTRY_VERIFY_WITH_TIMEOUT(probe.maxSince(heardFrom) > 10, 5000);

    // Stop: the speaker is closed and falls silent; a second stop is harmless.
    devices->playTestAudio(tune, false);
    // The pointer is used again after the stop and for the next sound: the manager keeps one
    // player, and stopping does not delete it.
    QVERIFY(!player->isActive());
    QCOMPARE(player->processedUSecs(), 0);
    devices->playTestAudio(tune, false);
    // At least five new levels must have come, so that the last one is fresh, and that one must be
    // silent.
    QTRY_VERIFY_WITH_TIMEOUT(probe.levels.size() > heardFrom + 4 && probe.levels.last() <= 1, 5000);

    // A short sound goes round and round until stopped.
    const QString tone = writeTone(TestSupport::testTmpDir() + "/tone.wav", 150);
    QVERIFY(!tone.isEmpty());
    devices->playTestAudio(tone, true);
    // 600 ms is four rounds of the 150 ms tone, so playback must have gone back to the start
    // several times.
    QTRY_VERIFY_WITH_TIMEOUT(player->processedUSecs() > 600000, 10000);
    QVERIFY(player->isActive());
    devices->playTestAudio(tone, false);
    QVERIFY(!player->isActive());
}

void TestVostraDevices::testSoundFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("not a sound") << QByteArray("this is not a sound file at all, just some words");
}

// Uses the player without an engine. Either kind of bad file must end in one failed signal and an
// idle player.
void TestVostraDevices::testSoundFailures()
{
    QFETCH(QByteArray, content);
    const QString path = TestSupport::testTmpDir() + "/bad-sound.mp3";
    // Both rows use the same path, so a file left from an earlier run would spoil the row for the
    // missing one.
    QFile::remove(path);
    if (!content.isEmpty())
        QVERIFY(!TestSupport::writeFile(path, content).isEmpty());
    OvTestSoundPlayer player;
    // Connected before play(), so a failure reported during the call is counted too.
    QSignalSpy failed(&player, &OvTestSoundPlayer::failed);
    player.play(path, OvLocalDeviceManager::audioDevice(OvAudioMode::Output, kSpeaker));
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QVERIFY(!player.isActive());
    QCOMPARE(player.processedUSecs(), 0);
}

// Runs twice on the same engine, once for each way to stop: switching the test off, and taking the
// view away. The second round also shows that the test can be started again after a stop.
void TestVostraDevices::cameraTestFillsTheViewUntilStopped()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    devices->refreshDevices();
    devices->selectCamera(OvTestCamera::deviceId());
    OvCpuVideoRender render;
    render.resize(250, 180);

    for (const bool stopBySetup : {false, true}) {
        engine.setupLocalVideo(&render);
        devices->enableCameraTest(true);
        QVERIFY(devices->cameraTestCapture());
        QTRY_VERIFY(!render.currentFrame().isNull());
        const QImage first = render.currentFrame();
        // The frame arrives in the camera's own size and is not scaled to the 250 by 180 view.
        QCOMPARE(first.size(), QSize(OvTestCamera::kWidth, OvTestCamera::kHeight));
        QTRY_VERIFY(render.currentFrame() != first); // the picture moves

        if (stopBySetup)
            engine.setupLocalVideo(nullptr);
        else
            devices->enableCameraTest(false);
        QVERIFY(!devices->cameraTestCapture());
        QTRY_VERIFY(render.currentFrame().isNull());
        // Three frame times: a frame still on its way would fill the cleared view again by then.
        QTest::qWait(3 * OvTestCamera::kFrameIntervalMs);
        QVERIFY(render.currentFrame().isNull());
        // In the first round this is a second stop, which must do no harm. In the second round it
        // follows a stop that came from the view.
        devices->enableCameraTest(false);
    }
}

void TestVostraDevices::cameraTestSurvivesItsView()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *devices = static_cast<OvLocalDeviceManager *>(engine.deviceManager());
    devices->refreshDevices();
    // On the heap, so that it can be deleted while frames still go to it.
    auto *render = new OvCpuVideoRender;
    engine.setupLocalVideo(render);
    devices->enableCameraTest(true);
    QTRY_VERIFY(!render->currentFrame().isNull());
    delete render;
    // The next frame finds the view gone and lets the camera go.
    QTRY_VERIFY(!devices->cameraTestCapture());

    // The camera leaves while tested: the test stops.
    OvCpuVideoRender other;
    // The test was never switched off, only its view was lost. A new view is therefore enough to
    // bring the capture back, with no second enableCameraTest().
    engine.setupLocalVideo(&other);
    QVERIFY(devices->cameraTestCapture());
    OvTestCamera::setPlugged(false);
    devices->refreshDevices();
    // Checked without waiting: refreshDevices() itself has to let go of a camera that is no longer
    // listed.
    QVERIFY(!devices->cameraTestCapture());
}

// A camera is opened once and shared: acquire() gives every holder the same capture, and the last
// one to let go ends it.
void TestVostraDevices::oneCapturePerCamera()
{
    std::shared_ptr<OvCameraCapture> a = OvCameraCapture::acquire(OvTestCamera::deviceId());
    std::shared_ptr<OvCameraCapture> b = OvCameraCapture::acquire(OvTestCamera::deviceId());
    QVERIFY(a);
    QCOMPARE(a.get(), b.get());
    QSignalSpy frames(b.get(), &OvCameraCapture::frameReady);
    a.reset();
    QTRY_VERIFY(frames.count() >= 2); // still running for the other holder
    // A QPointer turns null when its object is destroyed and does not keep it alive, so it can
    // watch the end of the capture. The check waits, which leaves room for a deletion that comes a
    // little later.
    QPointer<OvCameraCapture> gone = b.get();
    b.reset();
    QTRY_VERIFY(!gone);
    QVERIFY(!OvCameraCapture::acquire(QStringLiteral("no-such-camera")));
    OvTestCamera::setPlugged(false);
    // The id is known but the camera is not there, which must give null just like an unknown id.
    QVERIFY(!OvCameraCapture::acquire(OvTestCamera::deviceId()));
}

QTEST_MAIN(TestVostraDevices)
#include "tst_vostra_devices.moc"
