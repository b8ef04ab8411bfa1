// The local engine's audio mixer with the files the class plays: an MP3 voice heard on the own
// speaker (a null sink of a private PulseAudio), a file played twice ending once, a missing file,
// and an engine released while it plays. Runs in the pulse mode of run_isolated.sh.
#include "OvLocalLiveEngine.h"

#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Amplitude limits for toneOverLast: above the first a tone counts as playing, below the second as
// gone. A reading between them is neither, so the checks go on waiting while a tone rises or
// fades.
constexpr double kHeard = 1500;
constexpr double kQuiet = 150;
} // namespace

class TestMixerFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvLocalLiveEngine> engine;
    SinkRecorder speaker;
    QString toneFile;

private slots:
    void initTestCase()
    {
        // One second of 880 Hz: 22050 samples at 22050 per second. twoCyclesEndOnce builds its
        // position limits on this length.
        toneFile = SoundAnalysis::writeWav(TestSupport::testTmpDir() + QStringLiteral("/tone.wav"),
                                           SoundAnalysis::sine(880, 22050, 22050, 8000), 22050);
        QVERIFY(!toneFile.isEmpty());
    }

    // The devices are read before the microphone is selected, since an id is looked up in the
    // list.
    void init()
    {
        engine = std::make_unique<OvLocalLiveEngine>(OV_LIVE_ENGINE_TYPE_1);
        QVERIFY(engine->init({QStringLiteral("0123456789abcdef0123456789abcdef")}));
        engine->deviceManager()->refreshDevices();
        engine->deviceManager()->selectMicphone(QStringLiteral("tarvo_silent_mic"));
        QVERIFY(engine->joinChannel({QStringLiteral("12"), QStringLiteral("900"), QString(), QString(), 0}));
        engine->startLocalStream();
        // The monitor of a PulseAudio sink carries what is played to it, so the recorder hears the
        // engine's real output.
        QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));
    }

    // The engine goes first, so nothing plays on while the recorder stops. Clearing it keeps one
    // test's sound out of the next one's readings.
    void cleanup()
    {
        engine.reset();
        speaker.stop();
        speaker.clear();
    }

    void mp3VoiceIsHeardAndAdvances()
    {
        // The stand-in's voice MP3: three seconds of 660 Hz.
        const QString mp3 = QString::fromLocal8Bit(qgetenv("TARVO_BINARY_DIR")) + QStringLiteral("/tools/standin/sample-voice.mp3");
        QVERIFY2(QFileInfo::exists(mp3), qPrintable(mp3));
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        mixer->setVolume(100);
        QVERIFY(mixer->start(mp3.toUtf8().constData(), 0, 0, 1));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(mixer->getDuration() - 3000) <= 100, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(660, 200) > kHeard, 5000);
        const int early = mixer->getPosition();
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > early + 500, 5000);
        // A stop by the caller is not an end of the file: the sound goes, and even 200 ms later no
        // finish signal may have come.
        mixer->stop();
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(660, 200) < kQuiet, 3000);
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
    }

    void twoCyclesEndOnce()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, 2));
        // The file lasts 1000 ms, so a position beyond 700 followed by one below 400 shows that
        // the second cycle has begun.
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > 700, 30000);
        // The second play-through starts over without an end in between.
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() < 400, 3000);
        QCOMPARE(finished.count(), 0);
        // Just after the restart the last 200 ms may include the join of the two cycles, so a
        // position below 100 passes without the tone.
        QVERIFY(speaker.toneOverLast(880, 200) > kHeard || mixer->getPosition() < 100);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
    }

    void missingFileEndsAtOnce()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        const QByteArray missing = (TestSupport::testTmpDir() + QStringLiteral("/no-such.mp3")).toUtf8();
        QVERIFY(!engine->audioMixer()->start(missing.constData(), 0, 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        // The wait gives a second finish signal time to show up before the count is checked again.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);
    }

    void releasedEngineGoesSilent()
    {
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        // With -1 the file repeats without end, so the later silence comes from releasing the
        // engine and not from the sound running out.
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, -1));
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) > kHeard, 30000);
        engine.reset();
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) < kQuiet, 3000);
    }
};

QTEST_MAIN(TestMixerFiles)
#include "tst_vostra_mixer_files.moc"
