// The local engine's audio mixer with real sound: a file plays on the own speaker (a null sink of a
// private PulseAudio) and goes into the sound sent to the channel; pause, resume, seek, stop and
// the end of the file. Runs in the pulse mode of run_isolated.sh.
#include "OvAudioPacket.h"
#include "OvLocalLiveEngine.h"
#include "OvOpusDecoder.h"
#include "OvSoundEngine.h"
#include "OvSoundFileDecoder.h"

#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr double kHeard = 1500;
constexpr double kQuiet = 150;
} // namespace

class TestAudioMixer : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvLocalLiveEngine> engine;
    SinkRecorder speaker;
    QVector<qint16> sent; // what the channel would get, decoded
    std::unique_ptr<OvOpusDecoder> decoder;
    QString toneFile;

private slots:
    void initTestCase()
    {
        // 1.5 s of 880 Hz at 22.05 kHz: the mixer brings it to the engine's rate.
        toneFile = SoundAnalysis::writeWav(TestSupport::testTmpDir() + QStringLiteral("/voice.wav"),
                                           SoundAnalysis::sine(880, 22050, 22050 * 3 / 2, 8000), 22050);
        QVERIFY(!toneFile.isEmpty());
    }

    void init()
    {
        engine = std::make_unique<OvLocalLiveEngine>(OV_LIVE_ENGINE_TYPE_1);
        QVERIFY(engine->init({QStringLiteral("0123456789abcdef0123456789abcdef")}));
        engine->deviceManager()->refreshDevices();
        engine->deviceManager()->selectMicphone(QStringLiteral("tarvo_silent_mic"));
        QCOMPARE(engine->deviceManager()->currentMicphone().second, QStringLiteral("tarvo_silent_mic"));
        decoder = std::make_unique<OvOpusDecoder>();
        sent.clear();
        connect(engine->sound(), &OvSoundEngine::packetReady, this, [this](const QByteArray &bytes) {
            const auto packet = OvAudioPacket::parse(bytes);
            QVERIFY(packet);
            sent += decoder->decode(packet->opus);
        });
        QVERIFY(engine->joinChannel({QStringLiteral("12"), QStringLiteral("900"), QString(), QString(), 0}));
        engine->startLocalStream();
        QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));
    }

    void cleanup()
    {
        engine.reset();
        speaker.stop();
        speaker.clear();
    }

    void filePlaysOnTheSpeakerAndIntoTheChannel()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        mixer->setVolume(100);
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, 1));
        // The first decoding of a run waits for the media framework to look at its plugins.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(mixer->getDuration() - 1500) <= 30, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) > kHeard, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(SoundAnalysis::toneAmplitude(sent.mid(qMax(0, sent.size() - 9600)), 880, 48000) > kHeard, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(mixer->getDuration(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) < kQuiet, 3000);
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
    }

    void pauseResumeSeekAndStop()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, 1));
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > 200, 5000);
        mixer->pause();
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) < kQuiet, 3000);
        const int pausedAt = mixer->getPosition();
        QTest::qWait(300);
        QCOMPARE(mixer->getPosition(), pausedAt);
        mixer->resume();
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > pausedAt, 3000);
        mixer->setPosition(100);
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() < pausedAt, 3000);
        mixer->stop();
        QCOMPARE(mixer->getDuration(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(880, 200) < kQuiet, 3000);
        // A stop is not the end of the file.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 0);
    }

    void secondStartReplacesTheFirstAndEndsOnce()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        IOvLiveAudioMixer *mixer = engine->audioMixer();
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, 1));
        // Each start decodes the file first, which takes a while on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > 1200, 20000);
        QVERIFY(mixer->start(toneFile.toUtf8().constData(), 0, 0, 1));
        // The second file plays from its start; the first one's end is not reported.
        QTRY_VERIFY_WITH_TIMEOUT(mixer->getPosition() > 0 && mixer->getPosition() < 1000, 20000);
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
    }

    void undecodableFileEndsAtOnce()
    {
        QSignalSpy finished(engine->liveObject(), &OvLiveObject::onBGMPlayFinish);
        const QString junk = TestSupport::writeFile(TestSupport::testTmpDir() + QStringLiteral("/junk.mp3"), QByteArray(5000, 'j'));
        QVERIFY(engine->audioMixer()->start(junk.toUtf8().constData(), 0, 0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(engine->audioMixer()->getDuration(), 0);
    }

    void formatConversion()
    {
        // Stereo 24 kHz: one channel a full-scale tone, the other silent; half the rate doubles the length.
        QVector<float> stereo;
        for (int i = 0; i < 2400; ++i)
            stereo << float(std::sin(2 * M_PI * 440 * i / 24000.0)) << 0.0f;
        const QVector<qint16> mono = OvSoundFileDecoder::toEngineFormat(stereo, 2, 24000);
        QCOMPARE(mono.size(), 4800);
        const double amp = SoundAnalysis::toneAmplitude(mono, 440, 48000);
        QVERIFY2(qAbs(amp - 16384) < 600, qPrintable(QString::number(amp)));
        QVERIFY(OvSoundFileDecoder::toEngineFormat({}, 2, 24000).isEmpty());
        QVERIFY(OvSoundFileDecoder::toEngineFormat(stereo, 0, 24000).isEmpty());
    }
};

QTEST_MAIN(TestAudioMixer)
#include "tst_vostra_audio_mixer.moc"
