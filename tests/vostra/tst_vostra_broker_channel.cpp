/*
 * Runs several live engines in one process against a private MQTT broker and checks what each of
 * them reports about joins, leaves and messages. Signal spies record the reports, and the tests
 * compare whole lists of them, so order and number count as well as content. The broker is started
 * anew before a test and dropped after it, while the engines are locals of the test and go before
 * the broker does. The same binary has a second role: called with --member it becomes one channel
 * member in its own process, which a test can kill. One test also speaks raw MQTT to the broker,
 * so the topic layout and the JSON bodies written there must match the engine's.
 */
#include "BrokerFixture.h"
#include "OvBrokerChannel.h"
#include "OvLocalLiveEngine.h"
#include "OvMqttClient.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <memory>

// The engine's channel between real engines (and a real member process) over a private broker.
namespace {
// Both the app id and the channel are levels of the MQTT topic. The raw client in the last test
// builds its topics from these same constants.
const QString kAppId1 = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kAppId2 = QStringLiteral("1400123456");
const QString kChannel = QStringLiteral("900");

// The broker must be running already, because its host and port are read here. The type also picks
// the app id, so engines of different types differ in both.
std::unique_ptr<OvLocalLiveEngine> makeEngine(const BrokerFixture &broker, OvLiveEngineType type = OV_LIVE_ENGINE_TYPE_1)
{
    auto engine = std::make_unique<OvLocalLiveEngine>(type);
    OvLiveInitParams params;
    params.appId = type == OV_LIVE_ENGINE_TYPE_1 ? kAppId1 : kAppId2;
    params.brokerHost = broker.host();
    params.brokerPort = broker.port();
    engine->init(params);
    return engine;
}

// The two key strings are the same for every member; only the uid and the channel vary between the
// tests.
OvLiveJoinParams joinParams(const QString &uid, const QString &channel = kChannel)
{
    return {uid, channel, QStringLiteral("k1"), QStringLiteral("k2"), 0};
}

// Joins and waits for the own join success.
bool joinAndWait(OvLocalLiveEngine &engine, const QString &uid, const QString &channel = kChannel)
{
    // The spy has to exist before joinChannel(), or an early signal would be lost.
    QSignalSpy joined(engine.liveObject(), &OvLiveObject::onLiveJoinSuccess);
    if (!engine.joinChannel(joinParams(uid, channel)))
        return false;
    // At most 100 waits of 100 ms, about ten seconds. A new signal ends a wait early, so a quick
    // join costs little time.
    for (int i = 0; i < 100; ++i) {
        // qAsConst keeps the loop from detaching the spy's list.
        for (const auto &args : qAsConst(joined)) {
            // An empty uid stands for the engine's own join. The same signal with a uid tells of
            // another member, so a mere count of signals would not do here.
            if (args.at(0).toString().isEmpty())
                return true;
        }
        joined.wait(100);
    }
    return false;
}

// Turns a spy into the list of its uids or message texts, in order of arrival. An own join
// followed by the news of member 11 gives {"", "11"}, which one comparison checks for order,
// number and content.
QStringList firstArgs(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << args.at(0).toString();
    return out;
}

// A member in its own process, for being killed: joins, says "joined", then waits.
int runMember(int port, const QString &uid)
{
    // The parameters are built by hand, since this process has no BrokerFixture: it gets only the
    // port and the uid on its command line.
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    OvLiveInitParams params;
    params.appId = kAppId1;
    params.brokerHost = QStringLiteral("127.0.0.1");
    params.brokerPort = port;
    engine.init(params);
    // Connected before the join, for the same reason as the spy in joinAndWait().
    QObject::connect(engine.liveObject(), &OvLiveObject::onLiveJoinSuccess, [](const QString &who) {
        if (who.isEmpty()) {
            fputs("joined\n", stdout);
            // Standard output is a pipe to the parent and therefore buffered. Without the flush
            // the word would stay in the buffer while the event loop runs, and the parent would
            // wait in vain.
            fflush(stdout);
        }
    });
    if (!engine.joinChannel(joinParams(uid)))
        return 2;
    // Nothing here ends the loop. The parent's SIGKILL does, so neither a leave nor a destructor
    // runs.
    return QCoreApplication::exec();
}
} // namespace

// Qt Test calls init() and cleanup() around every test function and around each row of a
// data-driven one. A _data slot supplies the rows for the slot with the same name.
class TestVostraBrokerChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void joinAndLeaveBothWays();
    void noSignalBeforeTheCallReturns();
    void killedMemberGoesOffline();
    void messagesArriveByteExact_data();
    void messagesArriveByteExact();
    void peerMessageOnlyToItsTarget();
    void channelsAndEngineTypesApart();
    void badIdsRefused_data();
    void badIdsRefused();
    void oversizedAndMalformedDataDropped();

private:
    // Lives for one test or data row, so presence states kept by the broker cannot reach the next
    // one.
    std::unique_ptr<BrokerFixture> m_broker;
};

void TestVostraBrokerChannel::init()
{
    // A failure in init() makes Qt Test pass over the test function, so the tests themselves may
    // rely on a running broker.
    m_broker = std::make_unique<BrokerFixture>();
    QVERIFY2(m_broker->start(), qPrintable(m_broker->errorString()));
}

void TestVostraBrokerChannel::cleanup()
{
    m_broker.reset();
}

// Follows two members through join, leave, rejoin and leave. The four spies are never cleared, so
// each expected list is the whole history up to that point.
void TestVostraBrokerChannel::joinAndLeaveBothWays()
{
    auto a = makeEngine(*m_broker);
    auto b = makeEngine(*m_broker);
    QSignalSpy aJoin(a->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy aLeave(a->liveObject(), &OvLiveObject::onLiveUserLeave);
    QSignalSpy bJoin(b->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy bLeave(b->liveObject(), &OvLiveObject::onLiveUserLeave);

    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    QVERIFY(a->isInChannel());
    QVERIFY(joinAndWait(*b, QStringLiteral("22")));
    // The member already there comes with the own join, and the newcomer reaches the first.
    QTRY_COMPARE(firstArgs(bJoin), (QStringList{QString(), QStringLiteral("11")}));
    QTRY_COMPARE(firstArgs(aJoin), (QStringList{QString(), QStringLiteral("22")}));

    b->leaveChannel();
    // The state changes within the call, while the signals for it come later through the event
    // loop.
    QVERIFY(!b->isInChannel());
    QTRY_COMPARE(firstArgs(aLeave), QStringList{QStringLiteral("22")});
    // As with joins, the empty uid means the engine itself.
    QTRY_COMPARE(firstArgs(bLeave), QStringList{QString()});

    // The other way round: the one that stayed leaves while the other is back.
    QVERIFY(joinAndWait(*b, QStringLiteral("22")));
    // The second "22" shows that the first engine knows of the return. Only then does it leave,
    // which keeps the order of events fixed.
    QTRY_COMPARE(firstArgs(aJoin).count(QStringLiteral("22")), 2);
    a->leaveChannel();
    // The empty entry is left over from b's own earlier leave; "11" is the new one.
    QTRY_COMPARE(firstArgs(bLeave), (QStringList{QString(), QStringLiteral("11")}));
    QTRY_COMPARE(firstArgs(aLeave), (QStringList{QStringLiteral("22"), QString()}));
    // A member that left in an orderly way is not announced again to a newcomer.
    auto c = makeEngine(*m_broker);
    QSignalSpy cJoin(c->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QVERIFY(joinAndWait(*c, QStringLiteral("33")));
    QTRY_COMPARE(firstArgs(cJoin), (QStringList{QString(), QStringLiteral("22")}));
}

// Callers may rely on getting no signal from inside joinChannel(), sendChannelMessage() or
// leaveChannel(). One shared counter watches both engines and three signals, and inCall marks the
// time spent inside a call.
void TestVostraBrokerChannel::noSignalBeforeTheCallReturns()
{
    auto a = makeEngine(*m_broker);
    auto b = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    bool inCall = false;
    int duringCall = 0;
    int total = 0;
    for (OvLocalLiveEngine *engine : {a.get(), b.get()}) {
        OvLiveObject *object = engine->liveObject();
        auto count = [&] {
            ++total;
            if (inCall)
                ++duringCall;
        };
        // A direct connection runs the counter at the very moment of the emit. A queued one would
        // run after the call had returned and hide a signal sent too early.
        connect(object, &OvLiveObject::onLiveJoinSuccess, this, count, Qt::DirectConnection);
        connect(object, &OvLiveObject::onLiveUserLeave, this, count, Qt::DirectConnection);
        connect(object, &OvLiveObject::onLiveChannelMessage, this, count, Qt::DirectConnection);
    }
    inCall = true;
    QVERIFY(b->joinChannel(joinParams(QStringLiteral("22"))));
    inCall = false;
    QTRY_COMPARE(total, 3); // b's own join, a sees b, b sees a
    inCall = true;
    QVERIFY(b->channelMessenger()->sendChannelMessage(QStringLiteral("{\"x\":1}"), QStringLiteral("u1")));
    inCall = false;
    // Just one more: the message reaches the first engine and is not echoed to its sender.
    QTRY_COMPARE(total, 4);
    inCall = true;
    b->leaveChannel();
    inCall = false;
    QTRY_COMPARE(total, 6); // b's own leave, a sees b go
    QCOMPARE(duringCall, 0);
}

void TestVostraBrokerChannel::killedMemberGoesOffline()
{
    auto a = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    // Made after the engine's own join, so the spies hold nothing but news of other members.
    QSignalSpy aJoin(a->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy aLeave(a->liveObject(), &OvLiveObject::onLiveUserLeave);

    QProcess member;
    // The member's errors appear in the test log, while its standard output stays readable from
    // here.
    member.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same binary again; main() sees --member and goes to runMember().
    member.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--member"), QString::number(m_broker->port()), QStringLiteral("77")});
    QVERIFY(member.waitForStarted());
    QByteArray said;
    // The word may arrive in pieces, so the output is gathered in said across the repeated checks.
    QTRY_VERIFY_WITH_TIMEOUT((said += member.readAllStandardOutput()).contains("joined"), 10000);
    QTRY_COMPARE(firstArgs(aJoin), QStringList{QStringLiteral("77")});

    ::kill(pid_t(member.processId()), SIGKILL);
    QVERIFY(member.waitForFinished());
    // The dead process sent no leave. The broker publishes its will once it sees the broken
    // connection, hence the longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(firstArgs(aLeave), QStringList{QStringLiteral("77")}, 10000);

    // Its will stays as its state: a newcomer is not told of the dead member.
    auto c = makeEngine(*m_broker);
    QSignalSpy cJoin(c->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QVERIFY(joinAndWait(*c, QStringLiteral("33")));
    QTRY_COMPARE(firstArgs(cJoin), (QStringList{QString(), QStringLiteral("11")}));
}

void TestVostraBrokerChannel::messagesArriveByteExact_data()
{
    QTest::addColumn<QString>("json");
    const int cap = OvBrokerChannel::kMaxMessageBytes;
    QTest::newRow("plain") << QStringLiteral("{\"type\":103,\"data\":{}}");
    QTest::newRow("chinese") << QStringLiteral("{\"text\":\"老师好，今天我们学习第三课\"}");
    // The raw newline, tab and control character show that the text is carried as it is and need
    // not be valid JSON.
    QTest::newRow("escapes and controls") << QString::fromUtf8("{\"a\":\"q\\\"b\\\\\"}\n\t\x01 end");
    // 3 bytes per character: the largest text that fits, and the cap itself.
    QTest::newRow("chinese near the cap") << QString(cap / 3, QChar(0x4E2D));
    // One byte per character in UTF-8, so this is the longest message allowed, down to the byte.
    QTest::newRow("exactly the cap") << QString(cap, QLatin1Char('x'));
}

void TestVostraBrokerChannel::messagesArriveByteExact()
{
    QFETCH(QString, json);
    auto a = makeEngine(*m_broker);
    auto b = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    QVERIFY(joinAndWait(*b, QStringLiteral("22")));
    QSignalSpy aGot(a->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy bGot(b->liveObject(), &OvLiveObject::onLiveChannelMessage);

    QVERIFY(a->channelMessenger()->sendChannelMessage(json, QStringLiteral("uuid-1")));
    QTRY_COMPARE(bGot.count(), 1);
    // Compared as UTF-8, the form in which the size limit counts.
    QCOMPARE(bGot.at(0).at(0).toString().toUtf8(), json.toUtf8());

    // The reply is published after the first message reached the broker, so an echo to the sender
    // would come before it.
    const QString reply = json.chopped(1) + QLatin1Char('y');
    // The reply differs from the message in its last character, so an echo could not pass for it.
    // It also never grows: in the cap row a one-byte x becomes a one-byte y, and a three-byte
    // character becomes a shorter one.
    QVERIFY(b->channelMessenger()->sendPeerMessage(QStringLiteral("11"), reply, QStringLiteral("uuid-2")));
    QTRY_VERIFY(!aGot.isEmpty());
    QCOMPARE(aGot.at(0).at(0).toString().toUtf8(), reply.toUtf8());
    QCOMPARE(aGot.count(), 1);
    QCOMPARE(bGot.count(), 1);
}

void TestVostraBrokerChannel::peerMessageOnlyToItsTarget()
{
    auto a = makeEngine(*m_broker);
    auto b = makeEngine(*m_broker);
    auto c = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    QVERIFY(joinAndWait(*b, QStringLiteral("22")));
    QVERIFY(joinAndWait(*c, QStringLiteral("33")));
    QSignalSpy aGot(a->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy bGot(b->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy cGot(c->liveObject(), &OvLiveObject::onLiveChannelMessage);

    // The peer message goes first. When the third member has the later channel message and nothing
    // else, the earlier one was not meant to reach it.
    QVERIFY(a->channelMessenger()->sendPeerMessage(QStringLiteral("22"), QStringLiteral("{\"to\":\"b\"}"), QStringLiteral("p")));
    QVERIFY(a->channelMessenger()->sendChannelMessage(QStringLiteral("{\"to\":\"all\"}"), QStringLiteral("c")));
    QTRY_COMPARE(firstArgs(bGot), (QStringList{QStringLiteral("{\"to\":\"b\"}"), QStringLiteral("{\"to\":\"all\"}")}));
    QTRY_COMPARE(firstArgs(cGot), QStringList{QStringLiteral("{\"to\":\"all\"}")});
    QCOMPARE(aGot.count(), 0);
}

void TestVostraBrokerChannel::channelsAndEngineTypesApart()
{
    auto sender = makeEngine(*m_broker);
    auto sameChannel = makeEngine(*m_broker);
    auto otherChannel = makeEngine(*m_broker);
    auto otherType = makeEngine(*m_broker, OV_LIVE_ENGINE_TYPE_2);
    QSignalSpy otherChannelJoin(otherChannel->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy otherTypeJoin(otherType->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    // One engine differs from the sender only in the channel; the next shares the channel name but
    // has another type and app id.
    QVERIFY(joinAndWait(*otherChannel, QStringLiteral("22"), QStringLiteral("901")));
    QVERIFY(joinAndWait(*otherType, QStringLiteral("33")));
    QVERIFY(joinAndWait(*sender, QStringLiteral("11")));
    QVERIFY(joinAndWait(*sameChannel, QStringLiteral("44")));
    QSignalSpy sameGot(sameChannel->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy otherChannelGot(otherChannel->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy otherTypeGot(otherType->liveObject(), &OvLiveObject::onLiveChannelMessage);

    QVERIFY(sender->channelMessenger()->sendChannelMessage(QStringLiteral("{}"), QStringLiteral("u")));
    // Members 22 and 33 exist, but not in the sender's channel. Sending still succeeds, as the
    // sender is not told whether a target is there.
    QVERIFY(sender->channelMessenger()->sendPeerMessage(QStringLiteral("22"), QStringLiteral("{\"p\":1}"), QStringLiteral("v")));
    QVERIFY(sender->channelMessenger()->sendPeerMessage(QStringLiteral("33"), QStringLiteral("{\"p\":2}"), QStringLiteral("w")));
    QVERIFY(sender->channelMessenger()->sendChannelMessage(QStringLiteral("{\"last\":1}"), QStringLiteral("x")));
    // Two channel messages and neither of the peer messages. The last one marks the end: by then
    // the others have passed through the broker.
    QTRY_COMPARE(sameGot.count(), 2);
    QCOMPARE(otherChannelGot.count(), 0);
    QCOMPARE(otherTypeGot.count(), 0);
    // These spies were there before any join, so a single own join means that the other members
    // were never announced here.
    QCOMPARE(firstArgs(otherChannelJoin), QStringList{QString()});
    QCOMPARE(firstArgs(otherTypeJoin), QStringList{QString()});
}

void TestVostraBrokerChannel::badIdsRefused_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("channel");
    // Ids become levels of an MQTT topic. A slash would add a level, and + or # would turn a
    // subscription into one for many topics.
    QTest::newRow("topic separator in uid") << QStringLiteral("1/2") << kChannel;
    QTest::newRow("wildcard uid") << QStringLiteral("+") << kChannel;
    QTest::newRow("multi-level wildcard channel") << QStringLiteral("11") << QStringLiteral("#");
    // Would run into the channel's own presence branch, see the topics in the last test.
    QTest::newRow("separator in channel") << QStringLiteral("11") << QStringLiteral("900/presence");
    QTest::newRow("space") << QStringLiteral("1 1") << kChannel;
    QTest::newRow("not ascii") << QStringLiteral("学生") << kChannel;
    // One more than the longest id, which badIdsRefused() joins with.
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << kChannel;
    QTest::newRow("empty channel") << QStringLiteral("11") << QString();
}

void TestVostraBrokerChannel::badIdsRefused()
{
    QFETCH(QString, uid);
    QFETCH(QString, channel);
    auto engine = makeEngine(*m_broker);
    QSignalSpy joined(engine->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QVERIFY(!engine->joinChannel(joinParams(uid, channel)));
    QVERIFY(!engine->isInChannel());
    // The longest allowed id still joins; a peer message to a bad id is refused.
    QVERIFY(joinAndWait(*engine, QString(64, QLatin1Char('a'))));
    // One own join in all: the refused attempt gave no signal, and it did not spoil the engine for
    // the next join.
    QCOMPARE(firstArgs(joined), QStringList{QString()});
    // Picks the bad id of the row. For uid + that is the uid; where the uid is the harmless 11, as
    // in the row with channel #, it is the channel.
    QVERIFY(!engine->channelMessenger()->sendPeerMessage(uid.isEmpty() || uid == QLatin1String("11") ? channel : uid,
                                                         QStringLiteral("{}"), QStringLiteral("u")));
}

// Bad data is tried from both sides. The sender refuses a text of cap / 3 + 1 characters at three
// bytes each, which is always over the cap, and the receiver must drop what a foreign client
// publishes.
void TestVostraBrokerChannel::oversizedAndMalformedDataDropped()
{
    auto a = makeEngine(*m_broker);
    QVERIFY(joinAndWait(*a, QStringLiteral("11")));
    QSignalSpy aGot(a->liveObject(), &OvLiveObject::onLiveChannelMessage);
    QSignalSpy aJoin(a->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QSignalSpy aLeave(a->liveObject(), &OvLiveObject::onLiveUserLeave);

    // Too long to send.
    QVERIFY(!a->channelMessenger()->sendChannelMessage(QString(OvBrokerChannel::kMaxMessageBytes / 3 + 1, QChar(0x4E2D)),
                                                      QStringLiteral("u")));

    // A member that does not follow the rules, talking straight to the broker.
    OvMqttClient raw;
    QSignalSpy rawUp(&raw, &OvMqttClient::connected);
    OvMqttClient::Options options;
    options.host = m_broker->host();
    options.port = m_broker->port();
    options.clientId = QStringLiteral("raw");
    QVERIFY(raw.start(options));
    QTRY_COMPARE(rawUp.count(), 1);
    // Topic levels are the engine type, the app id and the channel, followed by all, peer/uid or
    // presence/uid.
    const QString base = QStringLiteral("vostra/1/%1/%2/").arg(kAppId1, kChannel);
    const QString all = base + QStringLiteral("all");
    // Well-formed except for its text, which is one byte over the limit.
    const QByteArray tooLong = "{\"from\":\"99\",\"uuid\":\"u\",\"json\":\""
                               + QByteArray(OvBrokerChannel::kMaxMessageBytes + 1, 'x') + "\"}";
    // Each entry breaks one rule: size, JSON syntax, a sender id with a slash, a text that is a
    // number, an array in place of an object, a presence uid unlike the one in its topic, a state
    // that is not a boolean. The last is well formed but addressed to member 12.
    const QList<QPair<QString, QByteArray>> bad = {
        {all, tooLong},
        {all, QByteArray(OvBrokerChannel::kMaxMessageBytes * 7, 'x')},
        {all, "not json"},
        {all, "{\"from\":\"9/9\",\"uuid\":\"u\",\"json\":\"x\"}"},
        {all, "{\"from\":\"99\",\"uuid\":\"u\",\"json\":42}"},
        {all, "[1,2]"},
        {base + QStringLiteral("presence/99"), "{\"uid\":\"98\",\"online\":true}"},
        {base + QStringLiteral("presence/99"), "{\"uid\":\"99\",\"online\":\"yes\"}"},
        {base + QStringLiteral("presence/99"), "garbage"},
        {base + QStringLiteral("peer/12"), "{\"from\":\"99\",\"uuid\":\"u\",\"json\":\"not for a\"}"},
    };
    for (const auto &message : bad)
        QVERIFY(raw.publish(message.first, message.second) > 0);
    // A good message sent last on the same connection is the marker. Once it arrives the bad ones
    // have had their turn, so the checks below need no fixed wait.
    QVERIFY(raw.publish(all, "{\"from\":\"99\",\"uuid\":\"u\",\"json\":\"fine\"}") > 0);
    QTRY_COMPARE(firstArgs(aGot), QStringList{QStringLiteral("fine")});
    QCOMPARE(aJoin.count(), 0);
    QCOMPARE(aLeave.count(), 0);
    QVERIFY(a->isInChannel());
}

int main(int argc, char **argv)
{
    // Made before the roles part, since both the tests and the member process need an event loop.
    QApplication app(argc, argv);
    // Exactly three arguments: the flag, the port and the uid. Anything else is left to Qt Test,
    // so its usual options keep working.
    if (argc == 4 && qstrcmp(argv[1], "--member") == 0)
        return runMember(QByteArray(argv[2]).toInt(), QString::fromLatin1(argv[3]));
    TestVostraBrokerChannel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vostra_broker_channel.moc"
