// Two sound engines in one process, each on its own null sink of a private PulseAudio, the
// packets of one handed to the other: what a member's microphone takes in comes out of the other
// member's speaker. Runs in the pulse mode of run_isolated.sh.
#include "OvAudioPacket.h"
#include "OvSoundEngine.h"
#include "OvSoundFormat.h"

#include "SinkRecorder.h"
#include "SoundAnalysis.h"
#include "ToneMicrophone.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <limits>

namespace {
const QString kSineMic = QStringLiteral("tarvo_tone_mic");
const QString kSilentMic = QStringLiteral("tarvo_silent_mic");
const QString kSpeakerA = QStringLiteral("tarvo_speaker");
const QString kSpeakerB = QStringLiteral("tarvo_speaker_b");

bool pactl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A heard tone is thousands; the null sinks' silence and codec noise stay far below this.
// Waits are long: a loaded machine (or the sanitizer build) can hold the sound thread for seconds.
constexpr double kHeard = 1500;
constexpr double kQuiet = 150;
} // namespace

class TestSoundEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvSoundEngine> a;
    std::unique_ptr<OvSoundEngine> b;
    std::unique_ptr<SinkRecorder> heardA;
    std::unique_ptr<SinkRecorder> heardB;
    // Between the two: a test may hold a packet back or drop it.
    std::function<bool(QByteArray &)> relayAtoB;
    ToneMicrophone tone{kSineMic};

    void startPair(const QString &micA, const QString &micB)
    {
        a = std::make_unique<OvSoundEngine>();
        b = std::make_unique<OvSoundEngine>();
        a->setDevices(micA, kSpeakerA);
        b->setDevices(micB, kSpeakerB);
        connect(a.get(), &OvSoundEngine::packetReady, this, [this](QByteArray packet) {
            if (!relayAtoB || relayAtoB(packet))
                b->receive(QStringLiteral("a"), packet);
        });
        connect(b.get(), &OvSoundEngine::packetReady, this,
                [this](const QByteArray &packet) { a->receive(QStringLiteral("b"), packet); });
        a->setSending(true);
        b->setSending(true);
        a->start();
        b->start();
    }

    // Waits until the recorder has ms milliseconds more, then gives the tone's amplitude over them
    // (not a number when nothing came: no comparison holds for it).
    static double listen(SinkRecorder &rec, double frequency, int ms = 600)
    {
        rec.clear();
        if (!QTest::qWaitFor([&]() { return rec.recordedMs() >= ms; }, ms * 5 + 10000))
            return qQNaN();
        return rec.toneOverLast(frequency, ms);
    }

    // The tone's usual amplitude: the median of several short takes, so one stall of a busy
    // machine does not count.
    static double steady(SinkRecorder &rec, double frequency)
    {
        QVector<double> takes;
        for (int i = 0; i < 5; ++i)
            takes << listen(rec, frequency, 200);
        std::sort(takes.begin(), takes.end());
        return takes[2];
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=") + kSpeakerB}));
        // Quiet enough that four times louder still fits into 16 bits.
        QVERIFY2(tone.start(440, 4000), qPrintable(tone.errorString()));
    }

    void init()
    {
        relayAtoB = nullptr;
        heardA = std::make_unique<SinkRecorder>();
        heardB = std::make_unique<SinkRecorder>();
        QVERIFY(heardA->start(kSpeakerA + QStringLiteral(".monitor")));
        QVERIFY(heardB->start(kSpeakerB + QStringLiteral(".monitor")));
    }

    void cleanup()
    {
        a.reset();
        b.reset();
        heardA.reset();
        heardB.reset();
    }

    void toneReachesTheOtherSpeakerOnly()
    {
        startPair(kSineMic, kSilentMic);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        QVERIFY2(listen(*heardB, 440) > kHeard, "the tone does not stay");
        const double own = listen(*heardA, 440);
        QVERIFY2(own < kQuiet, qPrintable(QString::number(own)));
    }

    void mutingSilences_data()
    {
        QTest::addColumn<bool>("onSender");
        QTest::newRow("microphone muted at the sender") << true;
        QTest::newRow("member muted at the receiver") << false;
    }
    void mutingSilences()
    {
        QFETCH(bool, onSender);
        startPair(kSineMic, kSilentMic);
        QSignalSpy levels(b.get(), &OvSoundEngine::levelChanged);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        if (onSender)
            a->setSending(false);
        else
            b->setRemoteMuted(QStringLiteral("a"), true);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) < kQuiet, 10000);
        QVERIFY(listen(*heardB, 440) < kQuiet);
        // A member muted here still shows its level; one that stopped sending shows none.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(levels.cbegin(), levels.cend(), [](const QList<QVariant> &l) {
            return l.at(0).toString() == QLatin1String("a");
        }), 2000);
        int levelOfA = -1;
        for (const auto &l : qAsConst(levels))
            if (l.at(0).toString() == QLatin1String("a"))
                levelOfA = l.at(1).toInt();
        if (onSender)
            QCOMPARE(levelOfA, 0);
        else
            QVERIFY2(levelOfA > 5, qPrintable(QString::number(levelOfA)));
        // Unmuting brings it back.
        if (onSender)
            a->setSending(true);
        else
            b->setRemoteMuted(QStringLiteral("a"), false);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
    }

    void playbackVolumeScalesTheOthers()
    {
        startPair(kSineMic, kSilentMic);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        const double at100 = steady(*heardB, 440);
        b->setPlaybackVolume(400);
        QTest::qWait(300);
        const double at400 = steady(*heardB, 440);
        const double ratio = at400 / at100;
        QVERIFY2(ratio > 3.2 && ratio < 4.8, qPrintable(QStringLiteral("%1 -> %2").arg(at100).arg(at400)));
        b->setPlaybackVolume(0);
        QTest::qWait(300);
        QVERIFY(listen(*heardB, 440) < kQuiet);
    }

    void lostAndLateFramesDoNotStopTheSound()
    {
        int count = 0;
        QByteArray held;
        int heldAt = -1;
        relayAtoB = [&](QByteArray &packet) {
            ++count;
            if (count % 25 == 0)
                return false; // lost on the way
            if (count % 40 == 0) {
                held = packet; // comes after its turn
                heldAt = count;
                return false;
            }
            if (heldAt > 0 && count == heldAt + 12) {
                b->receive(QStringLiteral("a"), held);
                heldAt = -1;
            }
            if (count % 30 == 0) {
                held = packet; // a little late, still in time
                heldAt = count - 10;
                return false;
            }
            return true;
        };
        startPair(kSineMic, kSilentMic);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        heardB->clear();
        QTRY_VERIFY_WITH_TIMEOUT(heardB->recordedMs() >= 3000, 10000);
        const QVector<qint16> heard = heardB->samples();
        // The 100 ms blocks of the three seconds still carry the tone (one or two may fall to a
        // stall of a busy machine; a stopped sound fails many).
        const int block = SinkRecorder::kRate / 10;
        QStringList weak;
        for (int i = 0; i + block <= heard.size(); i += block) {
            const double amp = SoundAnalysis::toneAmplitude(heard.mid(i, block), 440, SinkRecorder::kRate);
            if (amp < kHeard / 2)
                weak << QStringLiteral("%1: %2").arg(i / block).arg(amp);
        }
        QVERIFY2(weak.size() <= 2, qPrintable(weak.join(QStringLiteral(", "))));
        QVERIFY(count > 100);
    }

    void backgroundSoundIsHeardByBothUnlessOwnSpeakerOnly_data()
    {
        QTest::addColumn<bool>("loopback");
        QTest::newRow("into the channel") << false;
        QTest::newRow("own speaker only") << true;
    }
    void backgroundSoundIsHeardByBothUnlessOwnSpeakerOnly()
    {
        QFETCH(bool, loopback);
        startPair(kSilentMic, kSilentMic);
        QSignalSpy finished(a.get(), &OvSoundEngine::backgroundFinished);
        const QVector<qint16> tone = SoundAnalysis::sine(880, OvSoundFormat::kSampleRate, OvSoundFormat::kSampleRate * 2, 6000);
        a->playBackground(tone, loopback, false, 1);
        QCOMPARE(a->backgroundDuration(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(heardA->toneOverLast(880, 300) > kHeard, 15000);
        QVERIFY(a->backgroundPosition() > 0);
        if (loopback) {
            QVERIFY(listen(*heardB, 880, 400) < kQuiet);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(880, 300) > kHeard, 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(a->backgroundDuration(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(880, 300) < kQuiet, 10000);
    }

    void stalledSenderCatchesUp()
    {
        // The sound thread stalls once, as on a busy machine: the microphone's frames of that time
        // come at once. Each carries its own capture time, and the delay they piled up does not
        // stay: soon every frame leaves about when it was complete, still numbered without a gap.
        a = std::make_unique<OvSoundEngine>();
        a->setMicrophoneSamples(SoundAnalysis::sine(440, OvSoundFormat::kSampleRate, OvSoundFormat::kSampleRate, 3000));
        a->setDevices(kSilentMic, kSpeakerA);
        auto stalled = std::make_shared<std::atomic<bool>>(false);
        a->setSendDelay([stalled](quint32) {
            if (!stalled->exchange(true))
                QThread::msleep(400);
            return 0;
        });
        struct Sent
        {
            quint32 sequence;
            qint64 captureUs;
            qint64 ageUs; // capture to here
        };
        QVector<Sent> sent;
        QObject receiver; // goes before the list, with whatever still waits for it
        connect(a.get(), &OvSoundEngine::packetReady, &receiver, [&sent](const QByteArray &bytes) {
            const auto p = OvAudioPacket::parse(bytes);
            QVERIFY(p);
            const qint64 nowUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch()).count();
            sent.append({p->sequence, p->captureUs, nowUs - p->captureUs});
        });
        a->setSending(true);
        a->start();
        // The fewest delay of the last half second: a late hop to this thread only adds to some.
        auto recentAgeMs = [&sent]() {
            qint64 fewest = std::numeric_limits<qint64>::max();
            for (int i = qMax(0, sent.size() - 25); i < sent.size(); ++i)
                fewest = qMin(fewest, sent[i].ageUs);
            return fewest / 1000;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sent.size() > 200 && recentAgeMs() < 150, 20000);
        for (int i = 1; i < sent.size(); ++i) {
            QCOMPARE(sent[i].sequence, sent[i - 1].sequence + 1);
            QVERIFY2(sent[i].captureUs > sent[i - 1].captureUs,
                     qPrintable(QStringLiteral("frame %1 captured %2 µs after the one before").arg(i).arg(sent[i].captureUs - sent[i - 1].captureUs)));
        }
        a.reset();
    }

    void malformedPacketsAreDropped()
    {
        startPair(kSineMic, kSilentMic);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^vostra: dropped \\d+ malformed sound packets")));
        for (int i = 0; i < 200; ++i)
            b->receive(QStringLiteral("x"), QByteArray(i * 7, char(i)));
        b->receive(QStringLiteral("a"), QByteArray("OVA1garbage"));
        QVERIFY(listen(*heardB, 440) > kHeard);
    }

    // Nobody speaks and the own microphone is muted: the sound thread rests instead of ticking
    // every frame, and plays at once when a member's frames come.
    void idleEngineRestsUntilSoundComes()
    {
        startPair(kSineMic, kSilentMic);
        a->setSending(false);
        b->setSending(false);
        // Over a second: a resting engine wakes for the levels only (5 times), a busy one 100 times.
        const auto ticksOverASecond = [](OvSoundEngine &engine) {
            const int before = engine.tickCount();
            QTest::qWait(1000);
            return engine.tickCount() - before;
        };
        constexpr int kResting = 15;
        // Polled against the clock: each look takes a second of its own.
        const auto restsWithin = [&](OvSoundEngine &engine, int ms) {
            QElapsedTimer waited;
            waited.start();
            do {
                if (ticksOverASecond(engine) <= kResting)
                    return true;
            } while (waited.elapsed() < ms);
            return false;
        };
        QVERIFY2(restsWithin(*b, 20000), "the sound thread keeps ticking");

        a->setSending(true);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        QVERIFY2(listen(*heardB, 440) > kHeard, "the tone does not stay after the rest");
        QVERIFY(ticksOverASecond(*b) > 3 * kResting);

        // The member falls silent: rest again, still reporting its level.
        a->setSending(false);
        QVERIFY2(restsWithin(*b, 20000), "the sound thread keeps ticking");
        QSignalSpy levels(b.get(), &OvSoundEngine::levelChanged);
        QTRY_VERIFY_WITH_TIMEOUT(levels.count() >= 3, 5000);
        QCOMPARE(levels.last().first().toString(), QStringLiteral("a"));
    }

    // Last of all: the sound server does not come back for a test after this one.
    void soundServerGoneLeavesTheEngineRunning()
    {
        startPair(kSineMic, kSilentMic);
        QTRY_VERIFY_WITH_TIMEOUT(heardB->toneOverLast(440, 300) > kHeard, 15000);
        QSignalSpy failed(a.get(), &OvSoundEngine::deviceFailed);
        QSignalSpy sent(a.get(), &OvSoundEngine::packetReady);
        QVERIFY(pactl({QStringLiteral("exit")}));
        // Both devices stop with the server; the engine lets them go and sends on at its own pace.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 15000);
        const int before = sent.count();
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= before + 25, 10000);
    }
};

QTEST_MAIN(TestSoundEngine)
#include "tst_vostra_sound_engine.moc"
