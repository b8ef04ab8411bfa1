/*
 * Drives whole engines in one process: what one member's camera or microphone sends must show up
 * in another member's view, signals and counters after passing through a broker. Engines come from
 * makeEngine(), enter the shared channel through joinAndWait(), and roundTrip() then serves as the
 * barrier that tells when earlier traffic has arrived. Tests that need exact bytes or timing go
 * around the sending engine, with a plain MQTT client on the media topic or with direct calls into
 * the receiver, decoder, quality functions and CPU monitor. Signals are delivered on the test's
 * own thread, so spies are set up before the action they watch, and waiting means running the
 * event loop.
 */
#include "BrokerFixture.h"
#include "OvBrokerChannel.h"
#include "OvCpuMonitor.h"
#include "OvCpuVideoRender.h"
#include "OvLinkQuality.h"
#include "OvLocalDeviceManager.h"
#include "OvLocalLiveEngine.h"
#include "OvMediaPacket.h"
#include "OvMqttClient.h"
#include "OvTestCamera.h"
#include "OvVideoReceiver.h"
#include "OvVideoSender.h"

#include <QApplication>
#include <QBuffer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

// Pictures, levels, quality and outages between real engines over a private broker, with the
// generated camera and a private sound server (sine and silent sources).
namespace {
// Both values also appear in the media topics that the raw clients build by hand, so engines and
// raw clients must share them or the published frames reach nobody.
const QString kAppId1 = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kChannel = QStringLiteral("900");

// Gives an engine that is initialised but in no channel yet. The broker's host and port are read
// here once, so the broker has to be started first. Tests keep the result in a local, which is
// gone before cleanup() takes the broker away.
std::unique_ptr<OvLocalLiveEngine> makeEngine(const BrokerFixture &broker)
{
    auto engine = std::make_unique<OvLocalLiveEngine>(OV_LIVE_ENGINE_TYPE_1);
    engine->init(OvLiveInitParams(kAppId1, broker.host(), broker.port()));
    return engine;
}

// Returns true once the engine reports its own join, and false when the request is refused at once
// or no such report comes within about 10 seconds (100 waits of 100 ms).
bool joinAndWait(OvLocalLiveEngine &engine, const QString &uid)
{
    // The spy exists before the join request, so a report that comes during the call is counted
    // too.
    QSignalSpy joined(engine.liveObject(), &OvLiveObject::onLiveJoinSuccess);
    if (!engine.joinChannel({uid, kChannel, QStringLiteral("k1"), QStringLiteral("k2"), 0}))
        return false;
    for (int i = 0; i < 100; ++i) {
        for (const auto &args : qAsConst(joined)) {
            // The same signal also announces other members, with their id as first argument; the
            // empty id means this engine itself. Accepting any report would let a test go on
            // before its own join is done.
            if (args.at(0).toString().isEmpty())
                return true;
        }
        joined.wait(100);
    }
    return false;
}

// Whether the colour is the label colour of the test camera for uid, allowing for JPEG.
bool nearColour(QColor got, QColor want)
{
    // Each channel may be off by at most 23: a wanted red of 200 accepts 177 to 223.
    return qAbs(got.red() - want.red()) < 24 && qAbs(got.green() - want.green()) < 24 && qAbs(got.blue() - want.blue()) < 24;
}

QColor labelColourOf(const QImage &picture)
{
    // The label band's corner, away from the text.
    return picture.pixelColor(3, picture.height() - 3);
}

// JPEG at quality 70 loses detail, so pictures that went through here are compared with
// nearColour(), not for equality.
QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    return bytes;
}

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A message from one engine to the other and back to the test: everything the sender published
// before it has reached the receiver.
bool roundTrip(OvLocalLiveEngine &from, OvLocalLiveEngine &to)
{
    // The counter lives as long as the process, so each call sends a text of its own: {"mark":1},
    // then {"mark":2}. A late message from an earlier call cannot be taken for the present one.
    static int n = 0;
    const QString text = QStringLiteral("{\"mark\":%1}").arg(++n);
    QSignalSpy got(to.liveObject(), &OvLiveObject::onLiveChannelMessage);
    if (!from.channelMessenger()->sendChannelMessage(text, QStringLiteral("m")))
        return false;
    // The list is searched before each wait, as the message may already be there. Another message
    // ends a wait early and uses up one of the 50 turns, so 5 seconds is the longest wait, not a
    // promised one.
    for (int i = 0; i < 50; ++i) {
        for (const auto &args : qAsConst(got)) {
            if (args.at(0).toString() == text)
                return true;
        }
        got.wait(100);
    }
    return false;
}
} // namespace

// Qt Test runs init() and cleanup() around each test, and for a test with a _data partner around
// each of its rows, so no broker state passes from one row to the next.
class TestVostraVideo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void testCameraPictureReachesTheBoundViewAndStopsOnMute();
    void blockedGuiDrawsAtMostOneStaleFramePerMember();
    void badPicturesRefused_data();
    void badPicturesRefused();
    void pictureMemoryReusedOnceViewsLetGo();
    void corruptOversizedAndBadIdMediaDropped();
    void brokerOutageGivesOneDisconnectAndOneResume();
    void levelOfTheOtherMembersMicrophone_data();
    void levelOfTheOtherMembersMicrophone();
    void qualityTable_data();
    void qualityTable();
    void highCpuWarnedOnce();

private:
    // Made by init() and destroyed by cleanup(). The outage test stops and restarts this same
    // object, so the engines' address has to stay valid across that.
    std::unique_ptr<BrokerFixture> m_broker;
};

void TestVostraVideo::init()
{
    m_broker = std::make_unique<BrokerFixture>();
    QVERIFY2(m_broker->start(), qPrintable(m_broker->errorString()));
    // The plug state belongs to the class, not to one camera object, so it would carry over
    // between tests; each starts with the camera present.
    OvTestCamera::setPlugged(true);
}

void TestVostraVideo::cleanup()
{
    m_broker.reset();
}

// Follows one sender through start, mute and unmute, then mutes at the receiving end. The two
// mutes differ: the sender's stops the pictures at their source, the receiver's leaves them
// arriving and stops the drawing.
void TestVostraVideo::testCameraPictureReachesTheBoundViewAndStopsOnMute()
{
    auto receiver = makeEngine(*m_broker);
    auto sender = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*receiver, QStringLiteral("11")));
    // The sender joins last, so the one generated camera of this process shows its label.
    QVERIFY(joinAndWait(*sender, QStringLiteral("77")));
    OvCpuVideoRender view;
    OvCpuVideoRender own;
    receiver->setupRemoteVideo(&view, 77);
    sender->setupLocalVideo(&own);
    // The checks below read this signal's arguments by position: member id, sequence number,
    // capture time in milliseconds since the epoch.
    QSignalSpy drawn(receiver->videoReceiver(), &OvVideoReceiver::frameDrawn);
    QSignalSpy mutes(receiver->liveObject(), &OvLiveObject::onLiveDeviceMute);
    sender->startLocalStream();

    // Three frames rather than one: the sequence check further down compares the first with the
    // last, and with a single frame it would compare a number with itself.
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 3, 10000);
    QCOMPARE(drawn.at(0).at(0).toString(), QStringLiteral("77"));
    QCOMPARE(view.currentFrame().size(), QSize(OvVideoSender::kWidth, OvVideoSender::kHeight));
    const QColor want = OvTestCamera::colourOf(QStringLiteral("77"));
    QVERIFY2(nearColour(labelColourOf(view.currentFrame()), want), qPrintable(labelColourOf(view.currentFrame()).name()));
    // Guards the colour check above: if the labels of 77 and 11 were nearly alike, a picture
    // carrying the wrong label would pass it.
    QVERIFY(!nearColour(want, OvTestCamera::colourOf(QStringLiteral("11"))));
    QVERIFY(!own.currentFrame().isNull());
    // Sequence numbers grow and the capture time is recent.
    QVERIFY(drawn.last().at(1).toUInt() > drawn.first().at(1).toUInt());
    QVERIFY(qAbs(QDateTime::currentMSecsSinceEpoch() - drawn.last().at(2).toLongLong()) < 5000);

    // Muted: the camera is let go, the others are told, and no picture follows.
    sender->muteLocalVideo(true);
    QVERIFY(!sender->videoSender()->hasCapture());
    QTRY_COMPARE(mutes.count(), 1);
    QCOMPARE(mutes.at(0), (QVariantList{QStringLiteral("77"), 3, true}));
    // Pictures published before the mute may still be under way. This first round trip lets them
    // land before the count is taken; the two after it give a wrongly sent picture time to show
    // up.
    QVERIFY(roundTrip(*sender, *receiver));
    const int afterMute = drawn.count();
    QVERIFY(roundTrip(*sender, *receiver));
    QVERIFY(roundTrip(*sender, *receiver));
    QCOMPARE(drawn.count(), afterMute);

    // Unmuted: the camera opens again and pictures come back.
    sender->muteLocalVideo(false);
    QVERIFY(sender->videoSender()->hasCapture());
    QTRY_COMPARE(mutes.count(), 2);
    QCOMPARE(mutes.at(1), (QVariantList{QStringLiteral("77"), 3, false}));
    // Counted from the number noted during the mute, so pictures drawn before it cannot satisfy
    // this wait.
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= afterMute + 2, 10000);

    // A muted remote video is received but no longer drawn.
    receiver->muteRemoteVideo(77, true);
    QVERIFY(roundTrip(*sender, *receiver));
    // Both counters are read after a round trip. The wait for three more received frames matters:
    // an unchanged drawn count alone would also hold if the sender had simply stopped.
    const quint64 drawnBefore = receiver->videoReceiver()->stats(QStringLiteral("77")).drawn;
    const quint64 receivedBefore = receiver->videoReceiver()->stats(QStringLiteral("77")).received;
    QTRY_VERIFY_WITH_TIMEOUT(receiver->videoReceiver()->stats(QStringLiteral("77")).received >= receivedBefore + 3, 10000);
    QCOMPARE(receiver->videoReceiver()->stats(QStringLiteral("77")).drawn, drawnBefore);
}

// Holds up the GUI thread while frames for two members pile up, then counts the outdated ones
// drawn afterwards. The receiver has to keep counting all frames yet skip to the newest, instead
// of playing the backlog.
void TestVostraVideo::blockedGuiDrawsAtMostOneStaleFramePerMember()
{
    auto receiver = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*receiver, QStringLiteral("11")));
    OvCpuVideoRender viewA;
    OvCpuVideoRender viewB;
    receiver->setupRemoteVideo(&viewA, 21);
    receiver->setupRemoteVideo(&viewB, 22);
    OvVideoReceiver *video = receiver->videoReceiver();
    QList<QVariantList> draws;
    connect(video, &OvVideoReceiver::frameDrawn, this,
            [&](const QString &uid, quint32 sequence) { draws.append({uid, sequence}); });
    // Two members sending from outside this process (their cameras would stop with this thread).
    OvMqttClient raw;
    OvMqttClient::Options options;
    options.host = m_broker->host();
    options.port = m_broker->port();
    options.clientId = QStringLiteral("raw-members");
    QSignalSpy rawUp(&raw, &OvMqttClient::connected);
    QVERIFY(raw.start(options));
    QTRY_COMPARE(rawUp.count(), 1);
    const QString media = QStringLiteral("vostra/1/%1/%2/media/").arg(kAppId1, kChannel);
    const QStringList members{QStringLiteral("21"), QStringLiteral("22")};
    // Encoded beforehand, so the sending thread spends its time on publishing only. A frame's
    // index is also its sequence number, from 0 to 15.
    QList<QByteArray> frames;
    for (quint32 i = 0; i < 16; ++i)
        frames << OvVideoSender::encodeFrame(OvTestCamera::makeFrame(i, QStringLiteral("x")), i, QDateTime::currentMSecsSinceEpoch());
    for (const QString &uid : members)
        QVERIFY(raw.publish(media + uid, frames.at(0), 0) > 0);
    // Frame 0 of both members is drawn before the list is cleared, so what the list holds later
    // comes from the blocked second alone.
    QTRY_COMPARE(draws.size(), 2);
    draws.clear();

    // A second's worth of frames arrives while the GUI thread is blocked for a second.
    std::thread sender([&] {
        for (int i = 1; i < 16; ++i) {
            for (const QString &uid : members)
                raw.publish(media + uid, frames.at(i), 0);
            // Integer arithmetic: 1000 / 15 is 66, halved 33 ms. Fifteen rounds take about half a
            // second, which ends well inside the second the GUI thread sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 15 / 2));
        }
    });
    QThread::msleep(1000);
    // The thread uses the client, frames and topic by reference, so it must end before they do.
    // Neither the sleep nor the join runs the event loop; waiting draws get their turn in the QTRY
    // lines that follow.
    sender.join();
    // Sixteen is frame 0 plus the fifteen from the thread: frames that are skipped for drawing
    // still count as received.
    QTRY_VERIFY(video->stats(members.at(0)).received == 16 && video->stats(members.at(1)).received == 16);
    QTRY_VERIFY(video->stats(members.at(0)).lastDrawnSequence == 15 && video->stats(members.at(1)).lastDrawnSequence == 15);
    // A draw below sequence 15 is stale. Two members allow two such draws in total, for instance a
    // frame that was already on its way to each view when the block began.
    int stale = 0;
    for (const QVariantList &draw : qAsConst(draws))
        stale += draw.at(1).toUInt() < 15 ? 1 : 0;
    QVERIFY2(stale <= members.size(), qPrintable(QStringLiteral("%1 stale of %2 drawn").arg(stale).arg(draws.size())));
}

void TestVostraVideo::badPicturesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The valid packet that the rows start from. Each row spoils one aspect of it, so a refusal
    // points to that aspect.
    OvMediaPacket good;
    good.width = 320;
    good.height = 240;
    good.sequence = 1;
    good.data = jpegOf(solid(320, 240, Qt::red));

    // Works on a copy, so a change made for one row does not leak into the next, and returns the
    // encoded bytes.
    auto variant = [&](auto change) {
        OvMediaPacket p = good;
        change(p);
        return p.encode();
    };
    // Only the header changes: it says 160x120 while the JPEG inside stays 320x240.
    QTest::newRow("declared smaller than the picture") << variant([](OvMediaPacket &p) { p.width = 160; p.height = 120; });
    // Header and picture agree on 2000x2000 here, so a mere comparison of the two would let it
    // through; the size limit has to refuse it.
    QTest::newRow("picture larger than allowed") << variant([](OvMediaPacket &p) {
        p.width = 2000;
        p.height = 2000;
        p.data = jpegOf(solid(2000, 2000, Qt::red));
    });
    QTest::newRow("declared zero") << variant([](OvMediaPacket &p) { p.width = 0; });
    QTest::newRow("truncated picture") << variant([](OvMediaPacket &p) { p.data.chop(p.data.size() / 2); });
    QTest::newRow("not a picture") << variant([](OvMediaPacket &p) { p.data = QByteArray(5000, 'x'); });
    // A whole picture of the declared size, wrong in its format alone. Opening a QBuffer
    // write-only does not empty it, so the JPEG bytes are cleared first.
    QTest::newRow("png, not jpeg") << variant([](OvMediaPacket &p) {
        QBuffer buffer(&p.data);
        p.data.clear();
        buffer.open(QIODevice::WriteOnly);
        solid(320, 240, Qt::red).save(&buffer, "PNG");
    });
    QTest::newRow("unknown kind") << variant([](OvMediaPacket &p) { p.kind = 9; });
    QByteArray badMagic = good.encode();
    badMagic[0] = 'X';
    QTest::newRow("wrong magic") << badMagic;
    QTest::newRow("header only") << good.encode().left(OvMediaPacket::kHeaderBytes);
    // The padding alone is as large as a whole packet may be, so the total exceeds the limit
    // however small the JPEG is. The JPEG itself stays intact at the front.
    QTest::newRow("oversized") << variant([](OvMediaPacket &p) { p.data += QByteArray(OvMediaPacket::kMaxPacketBytes, '\0'); });
}

void TestVostraVideo::badPicturesRefused()
{
    QFETCH(QByteArray, bytes);
    OvMediaPacket packet;
    // Refusal may come at either stage: the packet does not parse, or it parses and yields a null
    // picture. The picture is decoded only after a successful parse, when the packet has been
    // filled in.
    QVERIFY(!OvMediaPacket::decode(bytes, &packet) || OvVideoReceiver::decodePicture(packet).isNull());
}

void TestVostraVideo::pictureMemoryReusedOnceViewsLetGo()
{
    // Straight into the receiver, one frame at a time: each is drawn before the next comes.
    OvCpuVideoRender view;
    // The receiver asks this function for a member's view, and null means that none is bound. The
    // view is declared first and so outlives the receiver that draws into it.
    OvVideoReceiver receiver([&view](const QString &uid) -> IOvLiveVideoView * {
        return uid == QLatin1String("7") ? &view : nullptr;
    });
    // Picked by sequence modulo 3: frame 1 is blue, 2 green, 3 red, 4 blue again. Neighbours
    // always differ, so a picture left over from the frame before fails the colour check.
    const QList<QColor> colours{Qt::red, Qt::blue, Qt::green};
    QImage kept;
    // Holds the upper half of each QImage cache key, which numbers the image data; the lower half
    // counts changes to it. Painting into the same memory again therefore adds no new entry.
    QSet<qint64> pictures;
    for (quint32 sequence = 1; sequence <= 20; ++sequence) {
        const QColor colour = colours.at(int(sequence) % colours.size());
        receiver.takePacket(QStringLiteral("7"), OvVideoSender::encodeFrame(solid(320, 240, colour), sequence,
                                                                             QDateTime::currentMSecsSinceEpoch()));
        // Waiting for each frame keeps a newer one from replacing it undrawn, which would leave
        // fewer than 20 pictures to judge by.
        QTRY_COMPARE(receiver.stats(QStringLiteral("7")).lastDrawnSequence, sequence);
        const QImage shown = view.currentFrame();
        QVERIFY2(nearColour(shown.pixelColor(10, 10), colour), qPrintable(QString::number(sequence)));
        // The picture's memory, whatever it was drawn into since.
        pictures.insert(shown.cacheKey() >> 32);
        // QImage shares its data, so this copy keeps a hold on the first picture's memory for the
        // rest of the test.
        if (sequence == 1)
            kept = shown;
    }
    // A picture somebody still holds is never decoded into; the others are, over and over.
    QVERIFY(nearColour(kept.pixelColor(10, 10), colours.at(1)));
    // One picture is pinned by the kept copy, which leaves at most three for the other 19 frames.
    // Fresh memory for each frame would give 20.
    QVERIFY2(pictures.size() <= 4, qPrintable(QStringLiteral("%1 pictures for 20 frames").arg(pictures.size())));
}

void TestVostraVideo::corruptOversizedAndBadIdMediaDropped()
{
    auto receiver = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*receiver, QStringLiteral("11")));
    OvCpuVideoRender view;
    receiver->setupRemoteVideo(&view, 99);
    QSignalSpy drawn(receiver->videoReceiver(), &OvVideoReceiver::frameDrawn);
    OvMqttClient raw;
    OvMqttClient::Options options;
    options.host = m_broker->host();
    options.port = m_broker->port();
    options.clientId = QStringLiteral("raw");
    QSignalSpy rawUp(&raw, &OvMqttClient::connected);
    QVERIFY(raw.start(options));
    QTRY_COMPARE(rawUp.count(), 1);
    const QString media = QStringLiteral("vostra/1/%1/%2/media/").arg(kAppId1, kChannel);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto frame = [&](quint32 sequence, QColor colour) {
        return OvVideoSender::encodeFrame(solid(320, 240, colour), sequence, now);
    };

    // Each bad packet goes alone, after a good one was drawn, so none is skipped as not the newest.
    QVERIFY(raw.publish(media + QStringLiteral("99"), frame(1, Qt::green), 0) > 0);
    QTRY_COMPARE(drawn.count(), 1);
    // Declares 320x240 but carries a 640x480 JPEG.
    OvMediaPacket lying;
    lying.width = 320;
    lying.height = 240;
    lying.data = jpegOf(solid(640, 480, Qt::red));
    const QList<QByteArray> bad = {"garbage", lying.encode(), frame(2, Qt::red).left(frame(2, Qt::red).size() / 2),
                                   QByteArray(OvMediaPacket::kMaxPacketBytes + 10, 'x')};
    for (const QByteArray &bytes : bad) {
        // Read anew for each packet, so each one must raise the count by exactly one before the
        // next is sent.
        const quint64 dropped = receiver->videoReceiver()->stats(QStringLiteral("99")).dropped;
        QVERIFY(raw.publish(media + QStringLiteral("99"), bytes, 0) > 0);
        QTRY_COMPARE(receiver->videoReceiver()->stats(QStringLiteral("99")).dropped, dropped + 1);
    }
    // Ids that are not ids, and the own id, reach no view.
    QVERIFY(raw.publish(media + QStringLiteral("a b"), frame(3, Qt::red), 0) > 0);
    QVERIFY(raw.publish(media + QStringLiteral("11"), frame(4, Qt::red), 0) > 0);
    // Sent after the two misaddressed frames and in another colour: the second draw must be
    // sequence 5 and blue, whereas a red frame 3 or 4 drawn in between would take its place.
    QVERIFY(raw.publish(media + QStringLiteral("99"), frame(5, Qt::blue), 0) > 0);
    QTRY_COMPARE(drawn.count(), 2);
    QCOMPARE(drawn.at(1).at(1).toUInt(), 5u);
    QVERIFY(nearColour(view.currentFrame().pixelColor(10, 10), Qt::blue));
    // The counts stay at zero, so these frames are turned away before they are counted for a
    // member, not merely left undrawn.
    QCOMPARE(receiver->videoReceiver()->stats(QStringLiteral("11")).received, 0u);
    QCOMPARE(receiver->videoReceiver()->stats(QStringLiteral("a b")).received, 0u);
    QVERIFY(receiver->isInChannel());
}

void TestVostraVideo::brokerOutageGivesOneDisconnectAndOneResume()
{
    auto a = makeEngine(*m_broker);
    auto b = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    QVERIFY(joinAndWait(*b, QStringLiteral("22")));
    QSignalSpy aDown(a->liveObject(), &OvLiveObject::onLiveNetworkDisconnected);
    QSignalSpy aUp(a->liveObject(), &OvLiveObject::onLiveNetworkResume);
    QSignalSpy aJoin(a->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy bDown(b->liveObject(), &OvLiveObject::onLiveNetworkDisconnected);
    QSignalSpy bUp(b->liveObject(), &OvLiveObject::onLiveNetworkResume);

    m_broker->stop();
    QTRY_VERIFY_WITH_TIMEOUT(aDown.count() == 1 && bDown.count() == 1, 15000);
    // Several retries fail meanwhile; they are not reported again.
    QTest::qWait(5 * OvBrokerChannel::kRetryMs / 2);
    // The engines were given the address once, in makeEngine(), so they can only return if the
    // broker comes back at the same host and port.
    QVERIFY(m_broker->start());
    QTRY_VERIFY_WITH_TIMEOUT(aUp.count() == 1 && bUp.count() == 1, 15000);
    // Checked again after the return: neither the failed retries nor the reconnecting itself may
    // have reported a second disconnect.
    QCOMPARE(aDown.count(), 1);
    QCOMPARE(bDown.count(), 1);

    // Presence again: a newcomer sees both, and messages flow both ways.
    auto c = makeEngine(*m_broker);
    QSignalSpy cJoin(c->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QVERIFY(joinAndWait(*c, QStringLiteral("33")));
    // One report for the newcomer's own join and one each for members 11 and 22.
    QTRY_COMPARE(cJoin.count(), 3);
    QVERIFY(roundTrip(*a, *b));
    QVERIFY(roundTrip(*b, *a));
    // The broker announced the others' wills as it went down; they are back now.
    QTRY_VERIFY(!aJoin.isEmpty() && aJoin.first().at(0).toString() == QLatin1String("22"));
    QVERIFY(a->isInChannel());
}

void TestVostraVideo::levelOfTheOtherMembersMicrophone_data()
{
    QTest::addColumn<QString>("micphone");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // The bounds are inclusive and apply to the reported level: the sine must give 30 to 100,
    // silence 0 to 2.
    QTest::newRow("sine source") << QStringLiteral("tarvo_sine_mic") << 30 << 100;
    QTest::newRow("silent source") << QStringLiteral("tarvo_silent_mic") << 0 << 2;
}

void TestVostraVideo::levelOfTheOtherMembersMicrophone()
{
    QFETCH(QString, micphone);
    QFETCH(int, low);
    QFETCH(int, high);
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        QSKIP("needs the private sound server of the pulse mode");
    auto listener = makeEngine(*m_broker);
    auto speaker = makeEngine(*m_broker);
    auto *devices = static_cast<OvLocalDeviceManager *>(speaker->deviceManager());
    devices->refreshDevices();
    devices->selectMicphone(micphone);
    // Confirms that the selection took effect; otherwise the levels below would belong to some
    // other microphone.
    QCOMPARE(devices->currentMicphone().second, micphone);
    QVERIFY(joinAndWait(*listener, QStringLiteral("11")));
    QVERIFY(joinAndWait(*speaker, QStringLiteral("22")));
    QSignalSpy levels(listener->liveObject(), &OvLiveObject::onLiveVolumeChange);
    QSignalSpy quality(listener->liveObject(), &OvLiveObject::onLiveNetworkQuality);
    speaker->startLocalStream();

    QList<int> heard;
    // Rebuilds the list at each poll, drops leading reports below the lower bound and wants four
    // left. With a bound of 30, reports of 0, 0, 12, 45, 60, 58, 61 leave 45, 60, 58, 61, and the
    // loop after it checks the last three. For the silent source the bound is 0, so nothing is
    // dropped.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
        heard.clear();
        for (const auto &args : qAsConst(levels)) {
            if (args.at(0).toString() == QLatin1String("22"))
                heard << args.at(1).toInt();
        }
        // The microphone takes a moment to open: reports before its first block are 0.
        while (!heard.isEmpty() && heard.first() < low)
            heard.removeFirst();
        return heard.size() >= 4;
    }()), 10000);
    // The first block may straddle the start.
    for (int i = 1; i < heard.size(); ++i)
        QVERIFY2(heard.at(i) >= low && heard.at(i) <= high, qPrintable(QString::number(heard.at(i))));

    // Both ends' quality is measured on this loopback broker: good, and within range.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
        // Waits for a value above 0, since a report of 0 carries no grade yet: the range check
        // that follows would accept zeros alone.
        for (const auto &args : qAsConst(quality)) {
            if (args.at(0).toString() == QLatin1String("22") && args.at(1).toInt() > 0)
                return true;
        }
        return false;
    }()), 10000);
    for (const auto &args : qAsConst(quality)) {
        QVERIFY(args.at(1).toInt() >= 0 && args.at(1).toInt() <= 3);
        QVERIFY(args.at(2).toInt() >= 0 && args.at(2).toInt() <= 3);
    }

    // Muted: the level drops to 0 at once.
    speaker->muteLocalAudio(true);
    // Looks at the newest report only, which must be about member 22. The list cannot be empty
    // here, as four of its reports were needed above.
    QTRY_VERIFY_WITH_TIMEOUT(levels.last().at(0).toString() == QLatin1String("22") && levels.last().at(1).toInt() == 0, 5000);
}

void TestVostraVideo::qualityTable_data()
{
    QTest::addColumn<int>("roundTripMs");
    QTest::addColumn<double>("loss");
    QTest::addColumn<int>("fromRoundTrip");
    QTest::addColumn<int>("fromLoss");
    // Grades run from 1, the best, to 6. Several rows sit on both sides of a step: 50 ms is still
    // 1 and 51 ms is 2, 800 ms is still 5 and 801 ms is 6. Negative input means no measurement,
    // and the two functions treat it differently: no probe back is the worst grade, while no
    // expected packets gives 0.
    QTest::newRow("loopback, nothing lost") << 3 << 0.0 << 1 << 1;
    QTest::newRow("50 ms, 1%") << 50 << 0.01 << 1 << 1;
    QTest::newRow("51 ms, 2%") << 51 << 0.02 << 2 << 2;
    QTest::newRow("200 ms, 8%") << 200 << 0.08 << 3 << 3;
    QTest::newRow("400 ms, 15%") << 400 << 0.15 << 4 << 4;
    QTest::newRow("800 ms, 30%") << 800 << 0.30 << 5 << 5;
    QTest::newRow("801 ms, 31%") << 801 << 0.31 << 6 << 6;
    QTest::newRow("no probe back, nothing expected") << -1 << -1.0 << 6 << 0;
}

void TestVostraVideo::qualityTable()
{
    QFETCH(int, roundTripMs);
    QFETCH(double, loss);
    QFETCH(int, fromRoundTrip);
    QFETCH(int, fromLoss);
    QCOMPARE(OvLinkQuality::ofRoundTrip(roundTripMs), fromRoundTrip);
    QCOMPARE(OvLinkQuality::ofLoss(loss), fromLoss);
}

void TestVostraVideo::highCpuWarnedOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stat"));
    quint64 busy = 1000;
    quint64 idle = 1000;
    // Imitates /proc/stat, whose counters only grow. Each call adds 100 ticks, so the share is a
    // percentage of the time since the last call: 95 takes busy from 1000 to 1095 and idle up by
    // 5. Busy goes into the first field and idle into the fourth.
    auto write = [&](int busyShare) {
        busy += quint64(busyShare);
        idle += quint64(100 - busyShare);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\ncpu0 1 2 3 4\nintr 5\n").arg(busy).arg(idle).toLatin1());
    };
    OvCpuMonitor monitor;
    monitor.setStatPath(path);
    QSignalSpy warned(&monitor, &OvCpuMonitor::highLoad);
    write(0);
    // A load is the difference between two readings, so this first sample only sets the starting
    // point.
    monitor.sample();
    // Two high samples, a calm one, then three high ones in a row: one warning.
    for (int share : {95, 95, 50, 95, 96, 97}) {
        write(share);
        monitor.sample();
    }
    // The 50 breaks the first run after two high samples, so the warning comes with the third of
    // the later run and carries that sample's load, 97.
    QCOMPARE(warned.count(), 1);
    QCOMPARE(warned.at(0).at(0).toInt(), 97);
    // Staying high warns no more; calm, then high again warns again.
    for (int share : {99, 99, 10, 95, 95, 95}) {
        write(share);
        monitor.sample();
    }
    // The two 99s prolong the run already reported. The 10 ends it, and the third 95 after it
    // brings the second warning.
    QCOMPARE(warned.count(), 2);
    // The engine passes it on as its warning.
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    QSignalSpy engineWarned(engine.liveObject(), &OvLiveObject::onHighCpuWarning);
    // Emitted by hand, so the result does not depend on how busy the machine is. This engine needs
    // no init() and no broker.
    emit engine.cpuMonitor()->highLoad(99);
    QCOMPARE(engineWarned.count(), 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestVostraVideo test;
    // The result is the number of failed tests, so the process exits with 0 only when none failed.
    // The application object is declared first and outlives the test object, whose waits need its
    // event handling.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vostra_video.moc"
