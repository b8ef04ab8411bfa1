// One remote member's jitter buffer: start depth, loss, stalls, late and stray frames, a restarted
// numbering, flooding, and the bounds of its adaptive depth.
#include "OvJitterBuffer.h"

#include <QtTest>

namespace {
using Push = OvJitterBuffer::Push;
using Frame = OvJitterBuffer::Frame;

QByteArray opusOf(quint32 seq)
{
    return QByteArray::number(seq);
}

// Plays n frames and writes what came out: 's' sound (with its number), 'L' lost, '.' silence.
QString play(OvJitterBuffer &jb, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const Frame f = jb.pop();
        out << (f.kind == Frame::Sound ? QString::fromLatin1(f.opus) : f.kind == Frame::Lost ? QStringLiteral("L") : QStringLiteral("."));
    }
    return out.join(QLatin1Char(' '));
}
} // namespace

class TestJitterBuffer : public QObject
{
    Q_OBJECT

private slots:
    void playsInOrderOnceTheTargetIsHeld()
    {
        OvJitterBuffer jb;
        QCOMPARE(jb.push(10, 0, opusOf(10), 0), Push::Accepted);
        QCOMPARE(play(jb, 1), QStringLiteral("."));
        // Arriving out of order is sorted out.
        QCOMPARE(jb.push(12, 0, opusOf(12), 20), Push::Accepted);
        QCOMPARE(jb.push(11, 0, opusOf(11), 20), Push::Accepted);
        QCOMPARE(play(jb, 3), QStringLiteral("10 11 12"));
    }

    void arrivalCases_data()
    {
        QTest::addColumn<QList<int>>("pushed");
        QTest::addColumn<int>("pops");
        QTest::addColumn<QString>("played");
        QTest::newRow("a lost frame is concealed, the rest plays")
            << QList<int>{1, 2, 3, 5, 6} << 5 << QStringLiteral("1 2 3 L 5");
        QTest::newRow("a duplicate plays once") << QList<int>{1, 2, 2, 3} << 4 << QStringLiteral("1 2 3 L");
        QTest::newRow("numbers wrap around")
            << QList<int>{-2, -1, 0, 1} << 4 << QStringLiteral("4294967294 4294967295 0 1");
    }
    void arrivalCases()
    {
        QFETCH(QList<int>, pushed);
        QFETCH(int, pops);
        QFETCH(QString, played);
        OvJitterBuffer jb;
        qint64 now = 0;
        for (int s : pushed)
            jb.push(quint32(s), 0, opusOf(quint32(s)), now += 20);
        QCOMPARE(play(jb, pops), played);
    }

    void stallHoldsThePlaceThenGoesQuiet()
    {
        OvJitterBuffer jb;
        jb.push(1, 0, opusOf(1), 0);
        jb.push(2, 0, opusOf(2), 20);
        QCOMPARE(play(jb, 2), QStringLiteral("1 2"));
        // Nothing arrives: a few made-up frames, then silence, and the target grows by one.
        QCOMPARE(play(jb, OvJitterBuffer::kMaxConceal + 2), QStringLiteral("L L L L L . ."));
        QCOMPARE(jb.targetDepth(), OvJitterBuffer::kMinDepth + 1);
        // The late frames come after all: frame 3 was not skipped; playing resumes at the new depth.
        jb.push(3, 0, opusOf(3), 200);
        jb.push(4, 0, opusOf(4), 200);
        QCOMPARE(play(jb, 1), QStringLiteral("."));
        jb.push(5, 0, opusOf(5), 220);
        QCOMPARE(play(jb, 3), QStringLiteral("3 4 5"));
    }

    void lateFrameAfterItsTurnIsDropped()
    {
        OvJitterBuffer jb;
        for (quint32 s : {1u, 2u, 4u, 5u})
            jb.push(s, 0, opusOf(s), s * 20);
        QCOMPARE(play(jb, 3), QStringLiteral("1 2 L"));
        QCOMPARE(jb.push(3, 0, opusOf(3), 100), Push::Late);
        QCOMPARE(play(jb, 2), QStringLiteral("4 5"));
    }

    void strayNumbersAreRefusedUntilANewNumberingIsClear()
    {
        OvJitterBuffer jb;
        qint64 now = 0;
        for (quint32 s = 1000; s < 1004; ++s)
            jb.push(s, 0, opusOf(s), now += 20);
        QCOMPARE(play(jb, 2), QStringLiteral("1000 1001"));
        QCOMPARE(jb.push(1002 + OvJitterBuffer::kWindow, 0, "far", now += 20), Push::OutOfWindow);
        // The sender rejoined and counts from 0 again: after a few stray frames it is followed.
        Push last = Push::Accepted;
        for (quint32 s = 0; s < quint32(OvJitterBuffer::kResyncAfter); ++s) {
            last = jb.push(s, 0, opusOf(s), now += 20);
            if (s + 2 < quint32(OvJitterBuffer::kResyncAfter))
                QCOMPARE(last, Push::Late);
        }
        QCOMPARE(last, Push::Accepted);
        jb.push(10, 0, opusOf(10), now += 20);
        QCOMPARE(play(jb, 2), QStringLiteral("8 9"));
    }

    void floodingMemberIsLimited()
    {
        OvJitterBuffer jb;
        int accepted = 0;
        // 1000 frames within one second.
        for (quint32 s = 0; s < 1000; ++s) {
            const Push r = jb.push(s % 60, 0, "x", s);
            if (r != Push::Flooding)
                ++accepted;
        }
        QVERIFY2(accepted <= OvJitterBuffer::kBurst + OvJitterBuffer::kRatePerSecond, qPrintable(QString::number(accepted)));
        // At the normal pace nothing is lost to the limit.
        OvJitterBuffer calm;
        for (quint32 s = 0; s < 500; ++s) {
            QCOMPARE(calm.push(s, 0, "x", 10000 + qint64(s) * 20), Push::Accepted);
            calm.pop();
        }
    }

    void frameBacklogIsWorkedOff()
    {
        // A stall left a dozen frames waiting; the sender then keeps its pace. The delay comes
        // back near the target instead of staying a dozen frames behind.
        OvJitterBuffer jb;
        quint32 seq = 0;
        qint64 now = 0;
        for (int i = 0; i < 12; ++i)
            jb.push(seq++, 0, "x", now += 5);
        int lost = 0;
        for (int i = 0; i < 200; ++i) {
            jb.push(seq++, 0, "x", now += 20);
            lost += jb.pop().kind != Frame::Sound;
        }
        QVERIFY2(jb.held() <= jb.targetDepth() + OvJitterBuffer::kSlack + 1, qPrintable(QString::number(jb.held())));
        QCOMPARE(lost, 0);
    }

    void pairedArrivalAfterAPlayerStallComesBackToTheCushion()
    {
        // Frames come in pairs (a microphone read in 40 ms blocks) and are played in pairs. Once
        // the player stalled while three pairs came. What is held comes back to the one frame of
        // cushion the target means, without a made-up frame, within a few seconds.
        OvJitterBuffer jb;
        quint32 seq = 0;
        qint64 now = 0;
        auto pair = [&]() {
            jb.push(seq, 0, "x", now);
            jb.push(seq + 1, 0, "x", now);
            seq += 2;
            now += 40;
        };
        int lost = 0;
        auto playPair = [&]() {
            lost += jb.pop().kind != Frame::Sound;
            lost += jb.pop().kind != Frame::Sound;
        };
        pair();
        for (int i = 0; i < 10; ++i) {
            pair();
            playPair();
        }
        pair();
        pair();
        pair();
        for (int i = 0; i < 4 * OvJitterBuffer::kExcessPops; ++i) {
            pair();
            playPair();
        }
        QCOMPARE(lost, 0);
        QCOMPARE(jb.targetDepth(), OvJitterBuffer::kMinDepth);
        QCOMPARE(jb.held(), jb.targetDepth() - 1);
    }

    void backlogBeforePlayingStartsAtTheNewest()
    {
        // The player was not there yet while a member's frames came: it starts at the newest
        // frames, not seconds behind.
        OvJitterBuffer jb;
        for (quint32 s = 0; s < quint32(OvJitterBuffer::kMaxHeld); ++s)
            jb.push(s, 0, opusOf(s), s);
        const int first = OvJitterBuffer::kMaxHeld - OvJitterBuffer::kMinDepth;
        QCOMPARE(play(jb, 2), QStringLiteral("%1 %2").arg(first).arg(first + 1));
    }

    void depthStaysWithinBoundsAndShrinksWhenCalm()
    {
        OvJitterBuffer jb;
        quint32 seq = 0;
        qint64 now = 0;
        // Many stalls: the target grows, but never past the bound.
        for (int stall = 0; stall < 20; ++stall) {
            for (int i = 0; i < OvJitterBuffer::kMaxDepth + 2; ++i)
                jb.push(seq++, 0, "x", now += 20);
            play(jb, OvJitterBuffer::kMaxDepth + 2 + OvJitterBuffer::kMaxConceal + 1);
        }
        QCOMPARE(jb.targetDepth(), OvJitterBuffer::kMaxDepth);
        // A long calm stretch at the normal pace brings it back down.
        for (int i = 0; i < OvJitterBuffer::kCalmFrames * (OvJitterBuffer::kMaxDepth + 1); ++i) {
            jb.push(seq++, 0, "x", now += 20);
            jb.pop();
        }
        QCOMPARE(jb.targetDepth(), OvJitterBuffer::kMinDepth);
        QVERIFY(jb.held() <= OvJitterBuffer::kMinDepth + 1);
        // A burst never piles up past the cap.
        for (int i = 0; i < 40; ++i)
            jb.push(seq++, 0, "x", now += 20);
        QVERIFY(jb.held() <= OvJitterBuffer::kMaxHeld);
    }
};

QTEST_GUILESS_MAIN(TestJitterBuffer)
#include "tst_vostra_jitter_buffer.moc"
