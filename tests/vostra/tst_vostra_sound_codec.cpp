// The channel's sound frames: the packet form with its size caps, and Opus encoding, decoding and
// loss concealment of a real tone.
#include "OvAudioPacket.h"
#include "OvOpusDecoder.h"
#include "OvOpusEncoder.h"
#include "OvSoundFormat.h"

#include "SoundAnalysis.h"

#include <QtTest>

#include <opus.h>

namespace {
// Short names for the channel's sound format. A frame is 20 ms, so fifty of them make one second.
constexpr int kRate = OvSoundFormat::kSampleRate;
constexpr int kFrame = OvSoundFormat::kFrameSamples;

// The payload is filler and not real Opus, which is enough here because parse deals with the
// framing and leaves the sound to the decoder.
QByteArray packetBytes(int opusBytes)
{
    OvAudioPacket p;
    p.sequence = 7;
    p.captureUs = 1;
    p.opus = QByteArray(opusBytes, 'x');
    return p.serialize();
}
} // namespace

class TestSoundCodec : public QObject
{
    Q_OBJECT

private slots:
    // The sequence lies near the top of 32 bits and the time needs more than 32, so a field cut
    // short or read with the wrong sign would not come back equal.
    void packetRoundTrip()
    {
        OvAudioPacket p;
        p.sequence = 0xfffffffeu;
        p.captureUs = 1765000000123456LL;
        p.opus = QByteArray("\x01\x02\x03", 3);
        const auto back = OvAudioPacket::parse(p.serialize());
        QVERIFY(back);
        QCOMPARE(back->sequence, p.sequence);
        QCOMPARE(back->captureUs, p.captureUs);
        QCOMPARE(back->opus, p.opus);
    }

    void packetRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The base for the damaged rows: a valid packet with 40 payload bytes. "header only" and
        // "cut short" thus promise more than they hold, and "trailing bytes" holds one more than
        // promised.
        const QByteArray good = packetBytes(40);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << good.left(OvAudioPacket::kHeaderBytes);
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("trailing bytes") << good + "z";
        QTest::newRow("other magic") << QByteArray("OVV1") + good.mid(4);
        QByteArray zero = good.left(OvAudioPacket::kHeaderBytes);
        // Bytes 16 and 17 hold the payload length, high byte first.
        zero[16] = 0;
        zero[17] = 0;
        QTest::newRow("zero length") << zero + "x";
        // Longer than any Opus frame: refused before anything is copied.
        QByteArray big = packetBytes(1275);
        // 0x05 and 0x00 give a length of 5 * 256 = 1280, above the cap of 1275. Five more filler
        // bytes make the payload really that long, so the cap must refuse it and not a mismatch in
        // length.
        big[16] = char(0x05);
        big[17] = char(0x00);
        QTest::newRow("over the cap") << big + QByteArray(1280 - 1275, 'x');
        QTest::newRow("huge") << QByteArray(1 << 20, 'O');
    }
    void packetRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!OvAudioPacket::parse(bytes));
    }

    // Encoder and decoder keep state from frame to frame, so one pair handles all fifty frames in
    // order.
    void toneSurvivesTheCodec()
    {
        OvOpusEncoder encoder;
        OvOpusDecoder decoder;
        QVERIFY(encoder.isValid() && decoder.isValid());
        const QVector<qint16> tone = SoundAnalysis::sine(440, kRate, kFrame * 50);
        QVector<qint16> decoded;
        int bytes = 0;
        for (int f = 0; f < 50; ++f) {
            const QByteArray opus = encoder.encode(tone.constData() + f * kFrame);
            QVERIFY(!opus.isEmpty());
            bytes += opus.size();
            const QVector<qint16> pcm = decoder.decode(opus);
            QCOMPARE(pcm.size(), kFrame);
            decoded += pcm;
        }
        // A modest rate: about 32 kbit/s for one second of sound.
        QVERIFY2(bytes < 6000, qPrintable(QString::number(bytes)));
        // The first ten frames, 200 ms, are left out so that the codec's start does not affect the
        // measured amplitude.
        const QVector<qint16> tail = decoded.mid(kFrame * 10);
        const double at440 = SoundAnalysis::toneAmplitude(tail, 440, kRate);
        QVERIFY2(at440 > 6000 && at440 < 10000, qPrintable(QString::number(at440)));
        // The reading at 1000 Hz must be under a twentieth of the tone's, so broad noise would not
        // pass as a good result.
        QVERIFY(SoundAnalysis::toneAmplitude(tail, 1000, kRate) < at440 / 20);
    }

    void concealedFrameContinuesTheTone()
    {
        OvOpusEncoder encoder;
        OvOpusDecoder decoder;
        const QVector<qint16> tone = SoundAnalysis::sine(440, kRate, kFrame * 20);
        // Nineteen frames give the decoder a history. conceal then makes the twentieth from it
        // without a packet, and a lower amplitude than for a decoded frame is accepted.
        for (int f = 0; f < 19; ++f)
            decoder.decode(encoder.encode(tone.constData() + f * kFrame));
        const QVector<qint16> guess = decoder.conceal();
        QCOMPARE(guess.size(), kFrame);
        QVERIFY2(SoundAnalysis::toneAmplitude(guess, 440, kRate) > 2000,
                 qPrintable(QString::number(SoundAnalysis::toneAmplitude(guess, 440, kRate))));
    }

    void malformedFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("opus");
        QTest::newRow("empty") << QByteArray();
        // One byte over the largest Opus frame of 1275.
        QTest::newRow("too long") << QByteArray(1276, '\x08');
        // A valid Opus packet of 10 ms: not one of our frames.
        OpusEncoder *enc = opus_encoder_create(kRate, 1, OPUS_APPLICATION_VOIP, nullptr);
        // Half a frame of samples makes the 10 ms packet, and the buffer is then cut to the n
        // bytes the encoder wrote.
        const QVector<qint16> tone = SoundAnalysis::sine(440, kRate, kFrame / 2);
        QByteArray shortFrame(1275, 0);
        const int n = opus_encode(enc, tone.constData(), kFrame / 2, reinterpret_cast<unsigned char *>(shortFrame.data()), 1275);
        opus_encoder_destroy(enc);
        QTest::newRow("10 ms frame") << shortFrame.left(n);
        // TOC byte of a code-3 packet that claims 48 frames: far more than one 20 ms frame.
        QTest::newRow("many frames claimed") << QByteArray("\x0b\x30", 2) + QByteArray(100, '\x00');
        QTest::newRow("code 3 without count") << QByteArray("\x0b", 1);
    }
    // Each row must give the warning, as ignoreMessage fails the test when the expected message
    // does not come. A good frame decoded afterwards shows that a dropped one leaves the decoder
    // usable.
    void malformedFramesAreDropped()
    {
        QFETCH(QByteArray, opus);
        OvOpusDecoder decoder;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^vostra: dropped")));
        QVERIFY(decoder.decode(opus).isEmpty());
        // The decoder still works afterwards.
        OvOpusEncoder encoder;
        const QVector<qint16> tone = SoundAnalysis::sine(440, kRate, kFrame);
        QCOMPARE(decoder.decode(encoder.encode(tone.constData())).size(), kFrame);
    }
};

// Nothing here needs a window, so the tests run with a core application and no display.
QTEST_GUILESS_MAIN(TestSoundCodec)
#include "tst_vostra_sound_codec.moc"
