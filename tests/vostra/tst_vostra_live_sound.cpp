// Live sound between two engines over a private broker, each on its own null sink of a private
// PulseAudio: a tone into one member's microphone comes out of the other member's speaker.
// Runs in the pulse mode of run_isolated.sh.
#include "BrokerFixture.h"
#include "OvLocalLiveEngine.h"
#include "OvSoundEngine.h"

#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"
#include "ToneMicrophone.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
const QString kAppId = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kToneMic = QStringLiteral("tarvo_tone_mic");
const QString kSilentMic = QStringLiteral("tarvo_silent_mic");
const QString kSpeakerA = QStringLiteral("tarvo_speaker");
const QString kSpeakerB = QStringLiteral("tarvo_speaker_b");
constexpr double kHeard = 1500;
constexpr double kQuiet = 150;

bool pactl(const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return ok;
}

// 10 ms stretches (after the first) in which next to nothing is heard.
int silentWindows(const QVector<qint16> &samples)
{
    const int window = SinkRecorder::kRate / 100;
    int n = 0;
    for (int at = window; at + window <= samples.size(); at += window)
        n += SoundAnalysis::rms(samples.mid(at, window)) < kQuiet;
    return n;
}

// How many recording streams the sound server has open on a source.
int recordingsOf(const QString &source)
{
    QString sources;
    QString outputs;
    if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")}, &sources)
        || !pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &outputs))
        return -1;
    QString index;
    for (const QString &line : sources.split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() > 1 && cols.at(1) == source)
            index = cols.at(0);
    }
    int n = 0;
    for (const QString &line : outputs.split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        n += cols.size() > 1 && cols.at(1) == index;
    }
    return index.isEmpty() ? -1 : n;
}
} // namespace

class TestLiveSound : public QObject
{
    Q_OBJECT

    BrokerFixture broker;
    ToneMicrophone tone{kToneMic};
    std::unique_ptr<OvLocalLiveEngine> a; // user "11", speaking
    std::unique_ptr<OvLocalLiveEngine> b; // user "22", listening
    std::unique_ptr<SinkRecorder> heardA;
    std::unique_ptr<SinkRecorder> heardB;

    std::unique_ptr<OvLocalLiveEngine> member(const QString &mic, const QString &speaker)
    {
        auto e = std::make_unique<OvLocalLiveEngine>(OV_LIVE_ENGINE_TYPE_1);
        e->init(OvLiveInitParams(kAppId, broker.host(), broker.port()));
        e->deviceManager()->refreshDevices();
        e->deviceManager()->selectMicphone(mic);
        e->deviceManager()->selectSpeaker(speaker);
        return e;
    }

    static bool join(OvLocalLiveEngine &e, const QString &uid)
    {
        QSignalSpy joined(e.liveObject(), &OvLiveObject::onLiveJoinSuccess);
        if (!e.joinChannel({uid, QStringLiteral("900"), QString(), QString(), 0}))
            return false;
        if (!QTest::qWaitFor([&]() { return std::any_of(joined.cbegin(), joined.cend(), [](const QList<QVariant> &l) { return l.at(0).toString().isEmpty(); }); }, 10000))
            return false;
        e.startLocalStream();
        return true;
    }

    // The tone's usual amplitude over a few short takes (the median, so one stall does not count).
    static double steady(SinkRecorder &rec, double frequency)
    {
        QVector<double> takes;
        for (int i = 0; i < 5; ++i) {
            rec.clear();
            if (!QTest::qWaitFor([&]() { return rec.recordedMs() >= 200; }, 3000))
                return qQNaN();
            takes << rec.toneOverLast(frequency, 200);
        }
        std::sort(takes.begin(), takes.end());
        return takes[2];
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        QVERIFY(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + kSpeakerB}));
        QVERIFY2(tone.start(440, 4000), qPrintable(tone.errorString()));
    }

    void init()
    {
        a = member(kToneMic, kSpeakerA);
        b = member(kSilentMic, kSpeakerB);
        QCOMPARE(a->deviceManager()->currentMicphone().second, kToneMic);
        QCOMPARE(b->deviceManager()->currentSpeaker().second, kSpeakerB);
        heardA = std::make_unique<SinkRecorder>();
        heardB = std::make_unique<SinkRecorder>();
        QVERIFY(heardA->start(kSpeakerA + QStringLiteral(".monitor")));
        QVERIFY(heardB->start(kSpeakerB + QStringLiteral(".monitor")));
        QVERIFY(join(*a, QStringLiteral("11")));
        QVERIFY(join(*b, QStringLiteral("22")));
    }

    void cleanup()
    {
        a.reset();
        b.reset();
        heardA.reset();
        heardB.reset();
        if (!broker.isRunning())
            QVERIFY(broker.start());
    }

    void toneReachesTheOtherMemberOnlyWithItsLevel()
    {
        QSignalSpy levels(b->liveObject(), &OvLiveObject::onLiveVolumeChange);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 10000);
        QVERIFY(steady(*heardA, 440) < kQuiet);
        // B sees A's level, from the sound it decoded.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(levels.cbegin(), levels.cend(), [](const QList<QVariant> &l) {
            return l.at(0).toString() == QLatin1String("11") && l.at(1).toInt() > 5;
        }), 3000);
    }

    void ownLevelComesFromTheOneCapture()
    {
        QSignalSpy levels(a->liveObject(), &OvLiveObject::onLiveVolumeChange);
        const auto lastOwn = [&levels]() {
            for (auto it = levels.crbegin(); it != levels.crend(); ++it) {
                if (it->at(0).toString().isEmpty())
                    return it->at(1).toInt();
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastOwn() > 5, 10000);
        // The level is measured on the engine's own capture, not on a second one beside it.
        QCOMPARE(recordingsOf(kToneMic), 1);
        a->muteLocalAudio(true);
        QTRY_COMPARE_WITH_TIMEOUT(lastOwn(), 0, 3000);
    }

    void mutingSilences_data()
    {
        QTest::addColumn<bool>("onSender");
        QTest::newRow("microphone muted by the sender") << true;
        QTest::newRow("member muted by the receiver") << false;
    }
    void mutingSilences()
    {
        QFETCH(bool, onSender);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 10000);
        if (onSender)
            a->muteLocalAudio(true);
        else
            b->muteRemoteAudio(11, true);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) < kQuiet, 3000);
        QVERIFY(steady(*heardB, 440) < kQuiet);
        if (onSender)
            a->muteLocalAudio(false);
        else
            b->muteRemoteAudio(11, false);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 5000);
    }

    void playbackVolumeLevelOneVersusFour()
    {
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 10000);
        // A loaded machine can stall the sink during one of the takes: a wrong volume fails every
        // round, a stall only one.
        double one = 0;
        double four = 0;
        for (int round = 0; round < 3; ++round) {
            b->setPlaybackVolume(100);
            QTest::qWait(300);
            one = steady(*heardB, 440);
            b->setPlaybackVolume(400);
            QTest::qWait(300);
            four = steady(*heardB, 440);
            if (four / one > 3.2 && four / one < 4.8)
                break;
        }
        QVERIFY2(four / one > 3.2 && four / one < 4.8, qPrintable(QStringLiteral("%1 -> %2").arg(one).arg(four)));
    }

    void lostFramesAndABrokerRestartDoNotStopTheSound()
    {
        // Every 20th frame is lost on the way. The filter runs on the sound thread and may outlive this
        // function (a failed check returns early): it owns its counter.
        auto seen = std::make_shared<std::atomic<int>>(0);
        b->sound()->setReceiveFilter([seen](const QString &, quint32) { return ++*seen % 20 != 0; });
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 10000);
        QVERIFY(steady(*heardB, 440) > kHeard);
        QVERIFY(*seen > 20);
        broker.stop();
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) < kQuiet, 5000);
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 20000);
    }

    void lateFramesDoNotStopTheSound()
    {
#ifdef __SANITIZE_ADDRESS__
        // A timing check: the sanitizer build runs the sound path too slowly for real time, so most
        // frames come late there anyway. The other cases still run that path under the sanitizer.
        QSKIP("real-time timing check, not meaningful in the sanitizer build");
#endif
        // Every 25th frame of A is held back 300 ms, longer than B's jitter buffer ever waits, so
        // it reaches B over the broker after its turn to play has passed.
        a->sound()->setSendDelay([](quint32 sequence) { return sequence % 25 == 0 ? 300 : 0; });
        struct Order
        {
            std::atomic<int> late{0};
            std::atomic<int> seen{0};
            quint32 newest = 0; // only the sound thread touches it
        };
        const auto order = std::make_shared<Order>();
        b->sound()->setReceiveFilter([order](const QString &, quint32 sequence) {
            if (order->seen++ > 0 && qint32(sequence - order->newest) < 0)
                ++order->late;
            else
                order->newest = sequence;
            return true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(order->late >= 3, 10000);
        // Two seconds with late frames among them: heard throughout, without gaps (a late frame
        // is dropped and made up for; what follows it plays on).
        heardB->clear();
        QTRY_VERIFY_WITH_TIMEOUT(heardB->recordedMs() >= 2000, 5000);
        const QVector<qint16> take = heardB->samples();
        const int gaps = silentWindows(take);
        QVector<double> amplitudes; // of each 200 ms
        for (int at = 0; at + SinkRecorder::kRate / 5 <= take.size(); at += SinkRecorder::kRate / 5)
            amplitudes << SoundAnalysis::toneAmplitude(take.mid(at, SinkRecorder::kRate / 5), 440, SinkRecorder::kRate);
        std::sort(amplitudes.begin(), amplitudes.end());
        const double median = amplitudes.value(amplitudes.size() / 2);
        QVERIFY2(median > kHeard && gaps <= 2,
                 qPrintable(QStringLiteral("%1 gaps of 10 ms, amplitude %2 (lowest %3), %4 late of %5")
                                .arg(gaps).arg(median).arg(amplitudes.value(0)).arg(order->late).arg(order->seen)));
    }

    void teachingAudioIsHeardByTheOtherMember()
    {
        // Long enough that a loaded machine still hears it on both sides while it plays.
        const QString file = SoundAnalysis::writeWav(TestSupport::testTmpDir() + QStringLiteral("/lesson.wav"),
                                                     SoundAnalysis::sine(880, 48000, 48000 * 6, 6000), 48000);
        QSignalSpy finished(a->liveObject(), &OvLiveObject::onBGMPlayFinish);
        QVERIFY(a->audioMixer()->start(file.toUtf8().constData(), 0, 0, 1));
        // The first decoding of a run waits for the media framework to look at its plugins.
        QTRY_VERIFY_WITH_TIMEOUT(heardA->toneOverLast(880, 300) > kHeard, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(880, 300) > kHeard, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    }
};

QTEST_MAIN(TestLiveSound)
#include "tst_vostra_live_sound.moc"
