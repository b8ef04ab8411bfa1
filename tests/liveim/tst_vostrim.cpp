// The IM engines against a real mosquitto broker: sign-in outcomes, class and point-to-point
// delivery, confirmations, the heartbeat topic, forced sign-out by a second sign-in, sign-out and
// a lost broker.
#include "BrokerFixture.h"
#include "ImMember.h"

#include "OvMqttClient.h"
#include "utils/OrvelRole.h"

#include <QTcpServer>
#include <QtTest>

// Signs ImMember objects in at one shared broker and compares what each of them received, had
// confirmed or was told about its sign-in. Many tests run once per engine kind from a data table,
// and this declaration lets the kind be stored in one. Tests stay apart by taking a new class id
// each time, not by restarting the broker. Since a message that must not arrive cannot be waited
// for, they send a later "mark", wait for that and then compare the whole list of texts.
Q_DECLARE_METATYPE(ImMember::Kind)

namespace {

// Gives a port on which nobody listens: binding to port 0 makes the system choose a free one, and
// its number is read before the socket closes.
int deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

} // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once for
// every row added there.
class TestVostrim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void brokerUrl_data();
    void brokerUrl();
    void signInOutcomeAfterLogin_data();
    void signInOutcomeAfterLogin();
    void classMessagesReachEveryMemberOnce_data();
    void classMessagesReachEveryMemberOnce();
    void pointToPointReachesOnlyItsMember_data();
    void pointToPointReachesOnlyItsMember();
    void enginesKeepToTheirOwnTopics();
    void heartbeatGoesToTheHeartbeatTopic();
    void secondSignInForcesTheFirstOffline_data();
    void secondSignInForcesTheFirstOffline();
    void unsafeIdsAreRefused();
    void logoutAndLostBroker_data();
    void logoutAndLostBroker();

private:
    BrokerFixture broker;
    // Read once at the start. It stays valid over a broker restart because the broker comes back
    // on the same port, which logoutAndLostBroker checks.
    QString url;
    int classNo = 0;
    // Counts up before use, so the ids run c-1, c-2 and so on and do not repeat within a run.
    QString freshClass() { return QStringLiteral("c-%1").arg(++classNo); }
};

void TestVostrim::initTestCase()
{
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    url = broker.url();
}

// Runs before every test function and every data row. It has work to do only when a row stopped at
// a failed check while the broker was down.
void TestVostrim::init()
{
    if (!broker.isRunning())
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
}

// The rows marked false carry an empty host and port 0 only to fill the columns; brokerUrl does
// not compare them.
void TestVostrim::brokerUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("tcp with port") << "tcp://127.0.0.1:18883" << true << "127.0.0.1" << 18883;
    // 1883 is the standard MQTT port and is filled in when the address names none.
    QTest::newRow("no port") << "tcp://broker.test" << true << "broker.test" << 1883;
    QTest::newRow("mqtt scheme") << "mqtt://b.test:1" << true << "b.test" << 1;
    QTest::newRow("http scheme") << "http://b.test:1883" << false << "" << 0;
    QTest::newRow("no host") << "tcp://:1883" << false << "" << 0;
    // With the next row this marks the limits of a port: 0 is refused, as is 70000, which is above
    // 65535, while the row with port 1 passes.
    QTest::newRow("port zero") << "tcp://b.test:0" << false << "" << 0;
    QTest::newRow("port too big") << "tcp://b.test:70000" << false << "" << 0;
    QTest::newRow("a path") << "tcp://b.test:1883/x" << false << "" << 0;
    QTest::newRow("not a URL") << "broker" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestVostrim::brokerUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, ok);
    QString host;
    int port = 0;
    QCOMPARE(OvMqttClient::parseBrokerUrl(url, &host, &port), ok);
    // The host and port are looked at only for an accepted address; nothing is laid down about
    // them after a refusal.
    if (ok) {
        QTEST(host, "host");
        QTEST(port, "port");
    }
}

void TestVostrim::signInOutcomeAfterLogin_data()
{
    QTest::addColumn<ImMember::Kind>("kind");
    QTest::addColumn<bool>("brokerThere");
    QTest::newRow("mqtt, broker there") << ImMember::Mqtt << true;
    QTest::newRow("mqtt, nobody listening") << ImMember::Mqtt << false;
    QTest::newRow("tencent, broker there") << ImMember::Tencent << true;
    QTest::newRow("tencent, nobody listening") << ImMember::Tencent << false;
    QTest::newRow("rtm, broker there") << ImMember::Rtm << true;
    QTest::newRow("rtm, nobody listening") << ImMember::Rtm << false;
}

void TestVostrim::signInOutcomeAfterLogin()
{
    QFETCH(ImMember::Kind, kind);
    QFETCH(bool, brokerThere);
    // The dead address is on this machine too, so the failure comes from a refused connection and
    // not from a name lookup.
    const QString at = brokerThere ? url : QStringLiteral("tcp://127.0.0.1:%1").arg(deadPort());
    ImMember m(kind, "30001", OrvelRole::STUDENT, freshClass(), at);
    m.engine->login();
    // Neither outcome may be signalled inside login itself, so a caller can still connect to the
    // signals after calling it.
    QCOMPARE(m.loggedIn.count() + m.failed.count(), 0);
    // Adding both counts makes the wait end on either outcome; the next check then tells which one
    // it was.
    QTRY_COMPARE_WITH_TIMEOUT(m.loggedIn.count() + m.failed.count(), 1, 10000);
    QCOMPARE(m.loggedIn.count(), brokerThere ? 1 : 0);
    QCOMPARE(m.engine->isConnected(), brokerThere);
    // A second login on a used engine changes nothing.
    m.engine->login();
    QTest::qWait(50);
    // This holds after a failure as well: the engine does not try again, so a new attempt takes a
    // new engine.
    QCOMPARE(m.loggedIn.count() + m.failed.count(), 1);
}

void TestVostrim::classMessagesReachEveryMemberOnce_data()
{
    QTest::addColumn<ImMember::Kind>("kind");
    QTest::newRow("mqtt") << ImMember::Mqtt;
    QTest::newRow("tencent") << ImMember::Tencent;
    QTest::newRow("rtm") << ImMember::Rtm;
}

void TestVostrim::classMessagesReachEveryMemberOnce()
{
    QFETCH(ImMember::Kind, kind);
    const QString cls = freshClass();
    ImMember teacher(kind, "9101", OrvelRole::TEACHER, cls, url);
    ImMember student(kind, "30001", OrvelRole::STUDENT, cls, url);
    // Signed in at the same broker with the same kind of engine, so only the class id keeps the
    // messages away from it.
    ImMember elsewhere(kind, "30002", OrvelRole::STUDENT, freshClass(), url);
    QVERIFY(teacher.signIn());
    QVERIFY(student.signIn());
    QVERIFY(elsewhere.signIn());

    student.engine->sendMessage(QStringLiteral("{\"n\":1}"), QStringLiteral("id-1"));
    student.engine->sendMessage(QStringLiteral("{\"n\":2}"), QStringLiteral("id-2"));
    QVERIFY(teacher.waitFor("{\"n\":2}"));
    QVERIFY(student.waitFor("{\"n\":2}")); // the own message comes back too
    // The exact list proves three things at once: nothing lost, nothing doubled, and the order of
    // sending kept.
    QCOMPARE(teacher.texts(), QStringList({"{\"n\":1}", "{\"n\":2}"}));
    QCOMPARE(student.texts(), QStringList({"{\"n\":1}", "{\"n\":2}"}));
    // Confirmations are awaited separately, as they need not be there when the texts are. They
    // carry the ids given to sendMessage, in the same order.
    QTRY_COMPARE(student.confirmed.count(), 2);
    QCOMPARE(student.confirmed.at(0).at(0).toString(), QStringLiteral("id-1"));
    QCOMPARE(student.confirmed.at(1).at(0).toString(), QStringLiteral("id-2"));
    // Receiving a message confirms nothing on the receiver's side; only the sender is told.
    QCOMPARE(teacher.confirmed.count(), 0);
    QCOMPARE(elsewhere.texts(), QStringList());
}

void TestVostrim::pointToPointReachesOnlyItsMember_data()
{
    // The same three kinds in the same "kind" column, which the test fetches by name.
    classMessagesReachEveryMemberOnce_data();
}

void TestVostrim::pointToPointReachesOnlyItsMember()
{
    QFETCH(ImMember::Kind, kind);
    const QString cls = freshClass();
    ImMember teacher(kind, "9101", OrvelRole::TEACHER, cls, url);
    ImMember student(kind, "30001", OrvelRole::STUDENT, cls, url);
    // In the same class as the other two, so only the addressing can keep the message from it.
    ImMember other(kind, "30002", OrvelRole::STUDENT, cls, url);
    QVERIFY(teacher.signIn());
    QVERIFY(student.signIn());
    QVERIFY(other.signIn());

    student.engine->sendC2CMessage(QStringLiteral("to-teacher"), QStringLiteral("9101"), QStringLiteral("id-p"));
    QVERIFY(teacher.waitFor("to-teacher"));
    // The sender gets the confirmation although, unlike with a class message, the text does not
    // come back to it.
    QTRY_COMPARE(student.confirmed.count(), 1);
    QCOMPARE(student.confirmed.at(0).at(0).toString(), QStringLiteral("id-p"));
    // A class message sent after it is the mark that everything before has arrived.
    student.engine->sendMessage(QStringLiteral("mark"), QString());
    QVERIFY(other.waitFor("mark"));
    QVERIFY(student.waitFor("mark"));
    QCOMPARE(other.texts(), QStringList({"mark"}));
    QCOMPARE(student.texts(), QStringList({"mark"}));
    QCOMPARE(student.confirmed.count(), 1); // no id, no confirmation
}

void TestVostrim::enginesKeepToTheirOwnTopics()
{
    const QString cls = freshClass();
    // All three share account, role and class, so the kind of engine is the only thing that
    // separates their messages.
    ImMember mqtt(ImMember::Mqtt, "9101", OrvelRole::TEACHER, cls, url);
    ImMember tim(ImMember::Tencent, "9101", OrvelRole::TEACHER, cls, url);
    ImMember rtm(ImMember::Rtm, "9101", OrvelRole::TEACHER, cls, url);
    QVERIFY(mqtt.signIn());
    QVERIFY(tim.signIn());
    QVERIFY(rtm.signIn());
    mqtt.engine->sendMessage("via-mqtt", "a");
    tim.engine->sendMessage("via-tim", "b");
    rtm.engine->sendMessage("via-rtm", "c");
    QVERIFY(mqtt.waitFor("via-mqtt"));
    QVERIFY(tim.waitFor("via-tim"));
    QVERIFY(rtm.waitFor("via-rtm"));
    QCOMPARE(mqtt.texts(), QStringList({"via-mqtt"}));
    QCOMPARE(tim.texts(), QStringList({"via-tim"}));
    QCOMPARE(rtm.texts(), QStringList({"via-rtm"}));
    // One account, three engines: none of them took the others for a second sign-in.
    QCOMPARE(tim.forced.count() + rtm.forced.count(), 0);
}

void TestVostrim::heartbeatGoesToTheHeartbeatTopic()
{
    // A plain client in place of an engine, so that the topic and the raw payload can be seen.
    OvMqttClient listener;
    QSignalSpy arrived(&listener, &OvMqttClient::messageArrived);
    QSignalSpy up(&listener, &OvMqttClient::connected);
    OvMqttClient::Options o;
    o.host = broker.host();
    o.port = broker.port();
    // A broker drops the older connection when a second one uses the same client id, so this one
    // has to differ from the student's.
    o.clientId = "heartbeat-listener";
    o.subscriptions = QStringList{OrvelLiveMessageFormat::heartbeatTopic()};
    QVERIFY(listener.start(o));
    // The listener must be connected before the beat is sent, or there would be nobody to deliver
    // it to.
    QTRY_COMPARE(up.count(), 1);

    const QString cls = freshClass();
    ImMember student(ImMember::Mqtt, "30001", OrvelRole::STUDENT, cls, url);
    QVERIFY(student.signIn());
    const QString beat = OrvelLiveMessageFormat::buildHeartbeatMessage("30001", 1, cls).json;
    // The heartbeat call belongs to the MQTT engine's own class. The cast holds because this
    // member was made with ImMember::Mqtt.
    static_cast<OvLiveImMQTT *>(student.engine.get())->sendHeartbeatMessage(beat);
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(arrived.at(0).at(0).toString(), OrvelLiveMessageFormat::heartbeatTopic());
    QCOMPARE(arrived.at(0).at(1).toByteArray(), beat.toUtf8());
    // Not on the class topic.
    student.engine->sendMessage("mark", QString());
    QVERIFY(student.waitFor("mark"));
    QCOMPARE(student.texts(), QStringList({"mark"}));
    // Neither the beat nor a message with an empty id leads to a confirmation.
    QCOMPARE(student.confirmed.count(), 0);
}

void TestVostrim::secondSignInForcesTheFirstOffline_data()
{
    QTest::addColumn<ImMember::Kind>("kind");
    QTest::addColumn<bool>("forces");
    QTest::newRow("tencent") << ImMember::Tencent << true;
    QTest::newRow("rtm") << ImMember::Rtm << true;
    QTest::newRow("mqtt has no sign-in announcements") << ImMember::Mqtt << false;
}

void TestVostrim::secondSignInForcesTheFirstOffline()
{
    QFETCH(ImMember::Kind, kind);
    QFETCH(bool, forces);
    const QString cls = freshClass();
    ImMember first(kind, "30001", OrvelRole::STUDENT, cls, url);
    ImMember other(kind, "30002", OrvelRole::STUDENT, cls, url);
    QVERIFY(first.signIn());
    QVERIFY(other.signIn());
    // Signs in to a different class on purpose: the forced sign-out goes by account, not by class.
    ImMember second(kind, "30001", OrvelRole::STUDENT, freshClass(), url);
    QVERIFY(second.signIn());

    // The mark: once the second engine's own message is back, its announcement has been handled.
    second.engine->sendMessage("mark", QString());
    QVERIFY(second.waitFor("mark"));
    if (forces) {
        // The first engine has its own connection, so its notice may come later than the second
        // one's mark and has to be waited for.
        QTRY_COMPARE(first.forced.count(), 1);
        QVERIFY(!first.engine->isConnected());
        first.engine->logout(); // nothing more follows a forced sign-out
        QTest::qWait(50);
        QCOMPARE(first.loggedOut.count(), 0);
    }
    // The second engine receives its own announcement as well and must recognise it; another
    // account in the first one's class must ignore it.
    QCOMPARE(second.forced.count(), 0);
    QCOMPARE(other.forced.count(), 0);
    QVERIFY(second.engine->isConnected());
    QVERIFY(other.engine->isConnected());
    // For MQTT the first engine stays connected, which also shows that two sign-ins of one account
    // do not share a client id, as the broker would then have closed the older one.
    QCOMPARE(first.engine->isConnected(), !forces);
}

void TestVostrim::unsafeIdsAreRefused()
{
    // "#" and "+" are wildcards in MQTT subscriptions, so a topic built from such an id could
    // match other members' topics. An empty id names nobody.
    for (const QString &uid : {QStringLiteral("#"), QStringLiteral("30+01"), QStringLiteral("")}) {
        for (ImMember::Kind kind : {ImMember::Mqtt, ImMember::Tencent, ImMember::Rtm}) {
            ImMember m(kind, uid, OrvelRole::STUDENT, freshClass(), url);
            QVERIFY2(!m.signIn(), qPrintable(uid));
            QCOMPARE(m.failed.count(), 1);
        }
    }
    ImMember m(ImMember::Tencent, "30001", OrvelRole::STUDENT, freshClass(), url);
    QVERIFY(m.signIn());
    // The same rule for the receiver's id: neither send is confirmed, so "id-m" is the first and
    // only confirmation below.
    m.engine->sendC2CMessage("x", "#", "id-w");
    m.engine->sendC2CMessage("x", "", "id-e");
    m.engine->sendMessage("mark", "id-m");
    QVERIFY(m.waitFor("mark"));
    QTRY_COMPARE(m.confirmed.count(), 1);
    QCOMPARE(m.confirmed.at(0).at(0).toString(), QStringLiteral("id-m"));
}

void TestVostrim::logoutAndLostBroker_data()
{
    classMessagesReachEveryMemberOnce_data();
}

// Declared last and therefore run last, since it takes the shared broker down. It covers leaving
// by choice first and then losing the connection.
void TestVostrim::logoutAndLostBroker()
{
    QFETCH(ImMember::Kind, kind);
    const QString cls = freshClass();
    ImMember leaving(kind, "9101", OrvelRole::TEACHER, cls, url);
    ImMember staying(kind, "30001", OrvelRole::STUDENT, cls, url);
    QVERIFY(leaving.signIn());
    QVERIFY(staying.signIn());

    leaving.engine->logout();
    QCOMPARE(leaving.loggedOut.count(), 0); // never inside the call
    QTRY_COMPARE(leaving.loggedOut.count(), 1);
    QVERIFY(!leaving.engine->isConnected());
    staying.engine->sendMessage("after", QString());
    QVERIFY(staying.waitFor("after"));
    // Once "after" has reached the member that stayed, the one that left must still have received
    // nothing.
    QCOMPARE(leaving.texts(), QStringList());

    broker.stop(true);
    // A lost connection is reported through the same signal as a sign-out the caller asked for.
    QTRY_COMPARE_WITH_TIMEOUT(staying.loggedOut.count(), 1, 10000);
    QVERIFY(!staying.engine->isConnected());
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    QCOMPARE(broker.url(), url); // the same port again
    QTest::qWait(100);
    // The returning broker changes nothing: a lost engine does not report its end a second time,
    // and neither does the one that had left before.
    QCOMPARE(staying.loggedOut.count(), 1);
    QCOMPARE(leaving.loggedOut.count(), 1);
}

// Needs no GUI application: the engines and spies work with the event loop of a core application,
// so this runs without a display.
QTEST_GUILESS_MAIN(TestVostrim)
#include "tst_vostrim.moc"
