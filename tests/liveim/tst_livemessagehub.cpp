// The messaging hub with its real engines against a real broker: engines per live engine type,
// one delivery per message however many transports carry it, the id memory over an injected
// clock, the send paths, re-creation by the watchdog, the heartbeat, forced sign-out and a
// broker restart mid-class. The other member is a set of engines of its own on the same broker;
// the live engine (whose media does not exist here) is the recording one.
#include "HubFixture.h"
#include "ImMember.h"

#include "controller/OrvelLiveMessageController.h"
#include "http/OrvelHttpManager.h"
#include "utils/OrvelLiveMessageFormat.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"

#include "OvLiveEngineManager.h"
#include "OvRecordingLiveEngine.h"

#include <QtTest>

#include <memory>

namespace F = OrvelLiveMessageFormat;
using Hub = OrvelLiveMessageController;

namespace {
// The hub names its engines with Latin-1 constants; they are converted once here because engine()
// and the signal arguments are compared as QString.
const QString kMqtt = QString::fromLatin1(Hub::MQTT_IM);
const QString kTencent = QString::fromLatin1(Hub::TENCENT_IM);
const QString kRtm = QString::fromLatin1(Hub::AGORA_RTM_IM);
} // namespace

// The broker is shared by all tests, while class, handler and hub are new for each. init() enters
// a class and makes the handler; the test calls makeHub() itself, with the engine type it needs,
// and usually onInvalidated() to create the engines; cleanup() takes it all down.
class TestLiveMessageHub : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enginesPerLiveEngineType_data();
    void enginesPerLiveEngineType();
    void eachMessageReachesTheHandlersOnce();
    void acceptanceRules_data();
    void acceptanceRules();
    void rememberedIdsOverTheClock();
    void sendPaths();
    void sendOutOfClass();
    void watchdogRecreatesOneEnginePerTick();
    void engineTypeSwitchDuringTheClass();
    void heartbeatFollowsTheMqttEngineAlone();
    void imLoginReachesHandlersOnEverySignIn();
    void secondSignInOfTheAccountEndsTheClass();
    void brokerRestartMidClass();
    void credentialAndKeysNeverReachTheLog();

private:
    void makeHub(int liveEngineType = 2);
    bool allSignedIn(const QStringList &keys) const;
    // Made anew in init(), so a test's messages carry an id no earlier test has used.
    QString classId;
    int classNo = 0;
    BrokerFixture broker;
    std::unique_ptr<Hub> hub;
    std::unique_ptr<RecordingHandler> handler;
    // The hub's clock in milliseconds. It is not reset between tests; a test only moves it
    // forward.
    qint64 fakeNow = 1000000;
};

// A failed check here makes Qt Test skip the whole run, since nothing below works without a
// broker. The recording live engine is installed before the first hub exists.
void TestLiveMessageHub::initTestCase()
{
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    QVERIFY(broker.useInDeployConfig());
    OvRecordingLiveEngine::installFactory();
}

void TestLiveMessageHub::init()
{
    // Some tests stop the broker and may fail before they start it again; the next one must not
    // inherit that.
    if (!broker.isRunning())
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    // Runs for each data row too, giving c-1, c-2 and so on. A message still under way from an
    // earlier test then names another class, which the hub drops for the types used between
    // members here.
    classId = QStringLiteral("c-%1").arg(++classNo);
    enterSampleClass(classId);
    // Only these types reach the recorder, which is why type 300 and the heartbeat count as not
    // handled in acceptanceRules.
    handler = std::make_unique<RecordingHandler>(
        QSet<int>{OrvelMessageType::IM_USER_ENTER, OrvelMessageType::IM_SWITCH_CLASS, OrvelMessageType::IM_SWITCH_RTC,
                  OrvelMessageType::IM_TEXT_CHAT});
}

// The hub goes before the handler because it was given a plain pointer to it. It may be null when
// a test ended before makeHub().
void TestLiveMessageHub::cleanup()
{
    if (hub)
        hub->disponse();
    hub.reset();
    handler.reset();
    // A test's message box handler may refer to its local variables, which are gone by now.
    OrvelMessagePresenter::setHandlerForTesting({});
    OrvelSessionData::instance().setInClass(false);
}

void TestLiveMessageHub::makeHub(int liveEngineType)
{
    // The manager is a singleton and keeps the type of the previous test, so it is set each time,
    // before the hub exists.
    OvLiveEngineManager::instance().setLiveEngineType(liveEngineType);
    // The clock function reads fakeNow at each call, so a test moves the hub's time by adding to
    // that field.
    hub = std::make_unique<Hub>(QString::fromLatin1(OrvelViewIds::LIVE_MESSAGE), [this] { return fakeNow; });
    hub->watchdogTimer()->stop(); // tests tick it by hand, or start it shortened
    hub->addMessageHandler(hub.get());
    hub->addMessageHandler(handler.get());
}

// Meant for polling: an engine the hub has let go is null and counts as not signed in, just like
// one still connecting.
bool TestLiveMessageHub::allSignedIn(const QStringList &keys) const
{
    for (const QString &key : keys) {
        IOvLiveImEngine *e = hub->engine(key);
        if (!e || !e->isConnected())
            return false;
    }
    return true;
}

void TestLiveMessageHub::enginesPerLiveEngineType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("type 2") << 2 << QStringList{kMqtt, kTencent};
    QTest::newRow("type 1") << 1 << QStringList{kRtm, kMqtt, kTencent};
}

// The row's keys say which engines must exist; the order of creation is checked separately, MQTT
// and Tencent first and Agora RTM last when there is one.
void TestLiveMessageHub::enginesPerLiveEngineType()
{
    QFETCH(int, type);
    QFETCH(QStringList, keys);
    makeHub(type);
    QSignalSpy created(hub.get(), &Hub::engineCreated);
    QVERIFY(!hub->isActive());
    // Engines are created before this call returns, so the spy can be read at once. Only the
    // sign-ins need waiting.
    hub->onInvalidated();
    QVERIFY(hub->isActive());
    QStringList made;
    for (const QList<QVariant> &args : created)
        made << args.at(0).toString();
    QStringList order{kMqtt, kTencent};
    if (type == 1)
        order << kRtm;
    QCOMPARE(made, order);
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn(keys), 10000);
    // Signed in and complete: the watchdog has nothing to add.
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QCOMPARE(created.count(), keys.size());
}

// Sends the same text with the same id through all transports and counts what the handler gets. A
// later marker message shows when the copies must have arrived, since the absence of a second
// delivery cannot be awaited.
void TestLiveMessageHub::eachMessageReachesTheHandlersOnce()
{
    makeHub(1);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kRtm, kMqtt, kTencent}), 10000);
    const QString url = broker.url();
    ImMember mqtt(ImMember::Mqtt, "9101", OrvelRole::TEACHER, classId, url);
    ImMember tim(ImMember::Tencent, "9101", OrvelRole::TEACHER, classId, url);
    ImMember rtm(ImMember::Rtm, "9101", OrvelRole::TEACHER, classId, url);
    QVERIFY(mqtt.signIn());
    QVERIFY(tim.signIn());
    QVERIFY(rtm.signIn());

    // The teacher's one message travels four ways: three IM engines and the live engine's channel.
    const F::Built hello = F::buildMessage(OrvelMessageType::IM_USER_ENTER, {{"name", "T"}}, "9101", 0, classId);
    for (ImMember *m : {&mqtt, &tim, &rtm})
        m->engine->sendMessage(hello.json, hello.uuid);
    OvRecordingLiveEngine::current()->post(&OvLiveObject::onLiveChannelMessage, hello.json);
    const F::Built mark = F::buildMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "mark"}}, "9101", 0, classId);
    // Each member also gets its own message back, so this proves the first message has passed
    // every IM transport before the marker is sent.
    for (ImMember *m : {&mqtt, &tim, &rtm})
        QVERIFY(m->waitFor(hello.json));
    // Reversed, so that the MQTT copy of the marker is sent last.
    for (ImMember *m : {&rtm, &tim, &mqtt})
        m->engine->sendMessage(mark.json, mark.uuid);
    QTRY_VERIFY_WITH_TIMEOUT(handler->receivedTexts("text").contains("mark"), 10000);
    // Every engine delivers in order, so the mark coming through the last engine closes the window.
    QVERIFY(mqtt.waitFor(mark.json));
    // The line above proves only that the member has its copy; the hub's copy of the same message
    // may still be on its way.
    QTest::qWait(100);
    // Four copies of the first message and three of the marker make two deliveries.
    QCOMPARE(handler->receivedTypes(), QList<int>({OrvelMessageType::IM_USER_ENTER, OrvelMessageType::IM_TEXT_CHAT}));
    const RecordingHandler::Received &first = handler->received.first();
    QCOMPARE(first.data, QVariantMap({{"name", "T"}}));
    QCOMPARE(first.sender, QVariantMap({{"userId", "9101"}, {"userType", 0}, {"classId", classId}}));

    // The own message comes back through every engine and is never handed to a handler.
    const QString own = hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "own"}}, QString());
    QVERIFY(!own.isEmpty());
    const F::Built mark2 = F::buildMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "mark2"}}, "9101", 0, classId);
    // The own message has now passed MQTT, so on that transport it lies ahead of mark2, and seeing
    // mark2 means it was dropped rather than late.
    QTRY_VERIFY(mqtt.texts().join("").contains(own));
    mqtt.engine->sendMessage(mark2.json, mark2.uuid);
    QTRY_VERIFY_WITH_TIMEOUT(handler->receivedTexts("text").contains("mark2"), 10000);
    // The empty first entry is the enter message, which has no text; "own" is missing as it should
    // be.
    QCOMPARE(handler->receivedTexts("text"), QStringList({"", "mark", "mark2"}));
}

// The rows are built before init() has made a class id, so they write CLS and the test puts in the
// real id.
void TestLiveMessageHub::acceptanceRules_data()
{
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("handled");

    // The number fills %1; the call with three arguments then fills %2 to %4 in one go, so a
    // percent sign in a value would not be taken for a placeholder.
    auto env = [](int type, const char *sender, const char *cls, const char *uuid) {
        return QStringLiteral(R"({"type":%1,"sender":"%2","classId":"%3","uuid":"%4","userType":0,"data":{}})")
            .arg(type)
            .arg(QLatin1String(sender), QLatin1String(cls), QLatin1String(uuid));
    };
    QTest::newRow("accepted") << true << env(103, "9101", "CLS", "u1") << 1;
    QTest::newRow("out of class") << false << env(103, "9101", "CLS", "u1") << 0;
    QTest::newRow("not JSON") << true << "{\"type\":103," << 0;
    QTest::newRow("own sender") << true << env(103, "30001", "CLS", "u1") << 0;
    QTest::newRow("another class") << true << env(103, "9101", "other", "u1") << 0;
    // Type 682 is exempt from the class check. The same envelope with type 103, one row up, is
    // dropped.
    QTest::newRow("682 from another class") << true << env(682, "9101", "other", "u1") << 1;
    // The exemption also covers an envelope that names no class at all.
    QTest::newRow("682 without a class") << true << R"({"type":682,"sender":"9101","uuid":"u1"})" << 1;
    // The reader gives type 0 for a string, and no handler takes that.
    QTest::newRow("type as a string") << true << R"({"type":"103","sender":"9101","classId":"CLS","uuid":"u1"})" << 0;
    QTest::newRow("type nobody handles") << true << env(300, "9101", "CLS", "u1") << 0;
    QTest::newRow("heartbeat") << true << R"({"type":631,"sender":"9101","uuid":"u1","data":{"room":"CLS"}})" << 0;
}

// Feeds the text straight into onMessage(), so no engine or sign-in is involved. A row expects 1
// or 0 deliveries, and the count must stay there after the second call.
void TestLiveMessageHub::acceptanceRules()
{
    QFETCH(bool, inClass);
    QFETCH(QString, text);
    QFETCH(int, handled);
    makeHub();
    OrvelSessionData::instance().setInClass(inClass);
    // replace() changes text itself, so the repeat below carries the real class id too.
    hub->onMessage(text.replace(QLatin1String("CLS"), classId));
    QCOMPARE(handler->received.size(), handled);
    // The same text again is a copy from another transport.
    hub->onMessage(text);
    QCOMPARE(handler->received.size(), handled);
}

// Ids are forgotten only when another message is accepted, and only those then older than 5000 ms.
// With T as the start: A comes at T, B at T+6000 drops A from memory, A is accepted again at
// T+6000, and C at T+11000 finds both exactly 5000 ms old and keeps them.
void TestLiveMessageHub::rememberedIdsOverTheClock()
{
    makeHub();
    // The builder gives each message a new id, so the wanted one is written over it in the
    // finished text.
    auto msg = [this](const char *uuid, const char *text) {
        return F::buildMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", text}}, "9101", 0, classId)
            .json.replace(QRegularExpression("\"uuid\":\"[^\"]*\""),
                          QStringLiteral("\"uuid\":\"%1\"").arg(QLatin1String(uuid)));
    };
    hub->onMessage(msg("A", "a1"));
    fakeNow += 6000; // long after A, but nothing else accepted: A is still remembered
    // Dropping this copy must not renew A's time either, or B would not find A 6000 ms old below.
    hub->onMessage(msg("A", "a2"));
    QCOMPARE(handler->receivedTexts("text"), QStringList({"a1"}));
    hub->onMessage(msg("B", "b1")); // accepted more than 5000 ms after A: A is forgotten
    hub->onMessage(msg("A", "a3"));
    QCOMPARE(handler->receivedTexts("text"), QStringList({"a1", "b1", "a3"}));
    fakeNow += 5000; // exactly 5000 ms after B and A: both still remembered after C
    hub->onMessage(msg("C", "c1"));
    hub->onMessage(msg("B", "b2"));
    hub->onMessage(msg("A", "a4"));
    QCOMPARE(handler->receivedTexts("text"), QStringList({"a1", "b1", "a3", "c1"}));
    // A message without an id counts as the empty id.
    hub->onMessage(R"({"type":1,"sender":"9101","classId":")" + classId + R"(","data":{"text":"n1"}})");
    // Dropped although the text differs: the empty id is remembered like any other, and the clock
    // has not moved since the first one.
    hub->onMessage(R"({"type":1,"sender":"9101","classId":")" + classId + R"(","data":{"text":"n2"}})");
    QCOMPARE(handler->receivedTexts("text"), QStringList({"a1", "b1", "a3", "c1", "n1"}));
}

// Follows one sent message to each receiver: the class over MQTT, the teacher or the class over
// Tencent IM, and the live engine's channel. The id returned by sendMessage() is looked for in the
// received texts, because the hub builds the JSON itself.
void TestLiveMessageHub::sendPaths()
{
    makeHub();
    EventRecorder confirmations(OrvelEvents::MESSAGE_SEND_SUCCESS);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);
    const QString url = broker.url();
    ImMember teacherTim(ImMember::Tencent, "9101", OrvelRole::TEACHER, classId, url);
    ImMember otherTim(ImMember::Tencent, "30002", OrvelRole::STUDENT, classId, url);
    ImMember otherMqtt(ImMember::Mqtt, "30002", OrvelRole::STUDENT, classId, url);
    // Everybody is signed in before the first send, so a missing message means it was not sent to
    // that member.
    for (ImMember *m : {&teacherTim, &otherTim, &otherMqtt})
        QVERIFY(m->signIn());
    OvRecordingLiveEngine *live = OvRecordingLiveEngine::current();
    // Removes what the live engine recorded during set-up, so the counts below concern the sends
    // alone.
    live->clearCalls();

    // A teacher is known: Tencent IM goes to the teacher alone, MQTT to everybody.
    const QString id = hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "hi"}}, QString());
    QTRY_VERIFY(teacherTim.texts().join("").contains(id));
    QTRY_VERIFY(otherMqtt.texts().join("").contains(id));
    QTRY_COMPARE(confirmations.payloads(), QStringList({id, id})); // once per confirming engine
    // The channel gets the same text and id but adds no confirmation: the two above come from MQTT
    // and Tencent IM.
    const QList<OvRecordedCall> channel = live->callsNamed("messenger.sendChannelMessage");
    QCOMPARE(channel.size(), 1);
    QVERIFY(channel.at(0).args.at(0).toString().contains(id));
    QCOMPARE(channel.at(0).args.at(1).toString(), id);

    // To one member: the IM engines still carry it to the class, the channel to that member alone.
    const QString id2 = hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "p"}}, QStringLiteral("30002"));
    QTRY_VERIFY(otherMqtt.texts().join("").contains(id2));
    const QList<OvRecordedCall> peer = live->callsNamed("messenger.sendPeerMessage");
    QCOMPARE(peer.size(), 1);
    QCOMPARE(peer.at(0).args.at(0).toString(), QStringLiteral("30002"));
    QCOMPARE(peer.at(0).args.at(2).toString(), id2);

    // Without a teacher in the class Tencent IM carries the message to the class too.
    OrvelSessionData::instance().removeOtherUsers();
    const QString id3 = hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "g"}}, QString());
    QTRY_VERIFY(otherTim.texts().join("").contains(id3));
    // Checked only now that a later message has come through the same engine: had the first one
    // been sent to this student, it would already be here.
    QVERIFY(!otherTim.texts().join("").contains(id));
    QTRY_COMPARE(confirmations.payloads().count(id3), 2);

    // No channel messenger: the IM engines alone.
    live->setHasChannelMessenger(false);
    live->clearCalls();
    const QString id4 = hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "x"}}, QString());
    QTRY_VERIFY(otherMqtt.texts().join("").contains(id4));
    QCOMPARE(live->callsNamed("messenger.sendChannelMessage").size(), 0);
    live->setHasChannelMessenger(true);
}

// The engines are still signed in, so only the in-class flag holds the message back. The empty
// return value tells the caller that nothing was sent.
void TestLiveMessageHub::sendOutOfClass()
{
    makeHub();
    EventRecorder confirmations(OrvelEvents::MESSAGE_SEND_SUCCESS);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);
    OvRecordingLiveEngine::current()->clearCalls();
    OrvelSessionData::instance().setInClass(false);
    QCOMPARE(hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "x"}}, QString()), QString());
    // Nothing is expected, so there is no event to wait for; the pause gives a wrongly sent
    // message time to be confirmed.
    QTest::qWait(200);
    QCOMPARE(confirmations.payloads(), QStringList());
    QCOMPARE(OvRecordingLiveEngine::current()->callsNamed("messenger.sendChannelMessage").size(), 0);
}

void TestLiveMessageHub::watchdogRecreatesOneEnginePerTick()
{
    makeHub();
    QSignalSpy created(hub.get(), &Hub::engineCreated);
    // Stopped before the engines exist, so creation works but each sign-in fails.
    broker.stop();
    hub->onInvalidated();
    QCOMPARE(created.count(), 2);
    // Both fail and are let go.
    QTRY_VERIFY_WITH_TIMEOUT(!hub->engine(kMqtt) && !hub->engine(kTencent), 10000);

    // Each tick creates the first missing engine and no other.
    for (int tick = 0; tick < 2; ++tick) {
        created.clear();
        QMetaObject::invokeMethod(hub.get(), "onWatchdog");
        QCOMPARE(created.count(), 1);
        // Both engines are missing, and MQTT comes first. As long as it keeps failing, the tick
        // does not get as far as Tencent IM.
        QCOMPARE(created.at(0).at(0).toString(), kMqtt);
        // The next tick must find MQTT missing again; while the failing engine still exists, it
        // would go on to the next one.
        QTRY_VERIFY_WITH_TIMEOUT(!hub->engine(kMqtt), 10000);
    }
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    created.clear();
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt}), 10000);
    // MQTT is in place now, so this tick reaches Tencent IM.
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kTencent}), 10000);
    QMetaObject::invokeMethod(hub.get(), "onWatchdog"); // type 2: nothing more
    QCOMPARE(created.count(), 2);
    QCOMPARE(created.at(0).at(0).toString(), kMqtt);
    QCOMPARE(created.at(1).at(0).toString(), kTencent);

    // The real timer does the same at its (shortened) interval; inactive, it does nothing.
    hub->disponse();
    created.clear();
    hub->watchdogTimer()->start(20);
    // Time for about ten ticks.
    QTest::qWait(200);
    QCOMPARE(created.count(), 0);
}

// The watchdog reads the current live engine type at each tick and only adds what is missing for
// it. It does not remove an engine the new type no longer asks for.
void TestLiveMessageHub::engineTypeSwitchDuringTheClass()
{
    makeHub(2);
    QSignalSpy created(hub.get(), &Hub::engineCreated);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);
    // A switch to type 1 adds Agora RTM at the next tick.
    QVERIFY(OvLiveEngineManager::instance().switchLiveEngine(1));
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QCOMPARE(created.count(), 3);
    QCOMPARE(created.last().at(0).toString(), kRtm);
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kRtm}), 10000);
    // Back to type 2: the Agora RTM engine stays until the class is left.
    QVERIFY(OvLiveEngineManager::instance().switchLiveEngine(2));
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QVERIFY(hub->engine(kRtm));
    QCOMPARE(created.count(), 3);
    hub->disponse();
    // The engines are gone as soon as disponse() returns; no waiting is needed.
    QVERIFY(!hub->engine(kRtm) && !hub->engine(kMqtt) && !hub->engine(kTencent));
}

void TestLiveMessageHub::heartbeatFollowsTheMqttEngineAlone()
{
    OvMqttClient listener;
    QSignalSpy beats(&listener, &OvMqttClient::messageArrived);
    QSignalSpy up(&listener, &OvMqttClient::connected);
    OvMqttClient::Options o;
    o.host = broker.host();
    o.port = broker.port();
    // Listens to the heartbeat topic alone, so each arrival counted in beats is a heartbeat. That
    // topic is common to all classes.
    o.subscriptions = QStringList{F::heartbeatTopic()};
    QVERIFY(listener.start(o));
    // The listener is connected before the hub exists, or the beat sent at sign-in could be
    // missed.
    QTRY_COMPARE(up.count(), 1);

    makeHub();
    hub->heartbeatTimer()->setInterval(60000); // only the beat at sign-in, unless a test shortens it
    QVERIFY(!hub->heartbeatTimer()->isActive());
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);
    QTRY_COMPARE(beats.count(), 1); // at once on the MQTT sign-in
    QVERIFY(hub->heartbeatTimer()->isActive());
    // The second signal argument is the payload; the fields are those of buildHeartbeatMessage(),
    // with the own student as sender.
    const QJsonObject beat = QJsonDocument::fromJson(beats.at(0).at(1).toByteArray()).object();
    QCOMPARE(beat.value("type").toInt(), 631);
    QCOMPARE(beat.value("sender").toString(), QStringLiteral("30001"));
    QCOMPARE(beat.value("data").toObject().value("room").toString(), classId);
    QCOMPARE(beat.value("data").toObject().value("utype").toInt(), 1);

    // Changing the interval of a running timer restarts it with the new value, so beats now follow
    // every 50 ms without another sign-in.
    hub->heartbeatTimer()->setInterval(50);
    QTRY_VERIFY(beats.count() >= 3);

    // Tencent IM signs out on its own: the heartbeat goes on.
    hub->engine(kTencent)->logout();
    QTRY_VERIFY(!hub->engine(kTencent));
    QVERIFY(hub->heartbeatTimer()->isActive());
    const int before = beats.count();
    // Asks for two more beats, since a single one could have been on its way before the count was
    // taken.
    QTRY_VERIFY(beats.count() > before + 1);

    // The MQTT engine signs out: the heartbeat stops until it is signed in again.
    hub->engine(kMqtt)->logout();
    QTRY_VERIFY(!hub->engine(kMqtt));
    QVERIFY(!hub->heartbeatTimer()->isActive());
    // The timer is not started again by the tick itself but by the sign-in of the new engine,
    // hence the wait before the check.
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt}), 10000);
    QVERIFY(hub->heartbeatTimer()->isActive());
}

// Counts the calls over several sign-ins: two at the start, a third when Tencent IM comes back,
// and still three after MQTT comes back.
void TestLiveMessageHub::imLoginReachesHandlersOnEverySignIn()
{
    makeHub(1);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kRtm, kMqtt, kTencent}), 10000);
    QTRY_COMPARE(handler->imLogins, 2); // Tencent IM and Agora RTM, not MQTT
    hub->engine(kTencent)->logout();
    QTRY_VERIFY(!hub->engine(kTencent));
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kTencent}), 10000);
    QTRY_COMPARE(handler->imLogins, 3);
    hub->engine(kMqtt)->logout();
    QTRY_VERIFY(!hub->engine(kMqtt));
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt}), 10000);
    // A call for MQTT would be wrong, so it gets a moment to show up before the count is compared.
    QTest::qWait(50);
    QCOMPARE(handler->imLogins, 3);
}

void TestLiveMessageHub::secondSignInOfTheAccountEndsTheClass()
{
    QStringList boxes;
    // Takes the place of the real message box, which would wait for a click. The texts are kept
    // for comparison.
    OrvelMessagePresenter::setHandlerForTesting([&](QWidget *parent, const QString &title, const QString &text) {
        QCOMPARE(parent, nullptr);
        boxes << title + "|" + text;
    });
    EventRecorder quits(OrvelEvents::FORCE_QUIT_CLASS);
    makeHub();
    QSignalSpy created(hub.get(), &Hub::engineCreated);
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);

    // The same account signs in elsewhere (another device, another class even).
    ImMember elsewhere(ImMember::Tencent, "30001", OrvelRole::STUDENT, "c-elsewhere", broker.url());
    QVERIFY(elsewhere.signIn());
    // Exactly one quit event, although two engines are shut down.
    QTRY_COMPARE_WITH_TIMEOUT(quits.payloads(), QStringList({"orvel_login"}), 10000);
    QCOMPARE(boxes, QStringList({"Tips|Your account is logined on another device!"}));
    QVERIFY(!hub->isActive());
    QVERIFY(!hub->engine(kMqtt) && !hub->engine(kTencent));
    created.clear();
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    // An inactive hub must not sign in again, or the two devices would keep throwing each other
    // out.
    QCOMPARE(created.count(), 0);
    // The newer sign-in stays in place.
    QCOMPARE(elsewhere.forced.count(), 0);
}

// Runs with the real watchdog timer, shortened to 50 ms, because recovery has to come from
// repeated ticks without help from the test.
void TestLiveMessageHub::brokerRestartMidClass()
{
    makeHub();
    hub->onInvalidated();
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 10000);
    hub->watchdogTimer()->start(50);
    broker.stop(true);
    // Either state will do: the engine may already be let go, or may still exist without a
    // connection.
    QTRY_VERIFY_WITH_TIMEOUT(!hub->engine(kMqtt) || !hub->engine(kMqtt)->isConnected(), 10000);
    QTRY_VERIFY(!hub->heartbeatTimer()->isActive());
    QTest::qWait(300); // several ticks against a missing broker
    // Failed attempts, about six in this time, must not end the class, or nothing would sign in
    // again.
    QVERIFY(hub->isActive());
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(allSignedIn({kMqtt, kTencent}), 15000);
    QVERIFY(hub->heartbeatTimer()->isActive());
    ImMember teacher(ImMember::Mqtt, "9101", OrvelRole::TEACHER, classId, broker.url());
    QVERIFY(teacher.signIn());
    const F::Built hello = F::buildMessage(OrvelMessageType::IM_USER_ENTER, {}, "9101", 0, classId);
    teacher.engine->sendMessage(hello.json, hello.uuid);
    // The handler was added before the restart and still gets the message once, so the new engines
    // are connected to the same hub and handlers.
    QTRY_COMPARE(handler->received.size(), 1);
}

namespace {
QStringList g_logged;
QtMessageHandler g_previous = nullptr;
// A Qt message handler is a plain function pointer and cannot hold state, so the list and the
// previous handler live at file scope. Each text is passed on and still shows in the test output.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_logged << text;
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

// Uses a common marker word in each secret, so one search finds a leak of any of them. Sign-in,
// sending, sign-out, re-creation and the final shutdown all run while the log is captured.
void TestLiveMessageHub::credentialAndKeysNeverReachTheLog()
{
    // Set before the hub creates its engines, so that the values are there when the sign-in
    // parameters are made.
    OrvelHttpManager::instance().setSessionId(QStringLiteral("SECRET-cookie"));
    OrvelSessionData::instance().setAgoraKeys({QStringLiteral("SECRET-rtm-token"), QStringLiteral("SECRET-media-1")});
    OrvelSessionData::instance().setTencentKeys({QStringLiteral("SECRET-user-sig"), QStringLiteral("SECRET-media-2")});
    g_logged.clear();
    g_previous = qInstallMessageHandler(capture);
    makeHub(1);
    hub->onInvalidated();
    // The result is kept instead of checked at once: a failing QVERIFY returns from the function
    // and would leave capture() installed for the tests that follow.
    const bool up = QTest::qWaitFor([this] { return allSignedIn({kRtm, kMqtt, kTencent}); }, 10000);
    hub->sendMessage(OrvelMessageType::IM_TEXT_CHAT, {{"text", "hello"}}, QString());
    hub->engine(kMqtt)->logout();
    QTest::qWait(100);
    QMetaObject::invokeMethod(hub.get(), "onWatchdog");
    const bool again = QTest::qWaitFor([this] { return allSignedIn({kMqtt}); }, 10000);
    hub->disponse();
    QTest::qWait(100);
    qInstallMessageHandler(g_previous);
    QVERIFY(up);
    QVERIFY(again);
    // Shows that the capture worked; with an empty log the search for secrets would pass without
    // proving anything.
    QVERIFY(g_logged.size() > 5);
    QVERIFY(!g_logged.filter(QStringLiteral("create IM engine")).isEmpty());
    QCOMPARE(g_logged.filter(QStringLiteral("SECRET")), QStringList());
    // These singletons outlive the test, so the marker values are taken out again.
    OrvelHttpManager::instance().setSessionId(QString());
    OrvelSessionData::instance().setAgoraKeys({});
    OrvelSessionData::instance().setTencentKeys({});
}

QTEST_MAIN(TestLiveMessageHub)
#include "tst_livemessagehub.moc"
