// The in-class message formats (envelope, heartbeat, reading, sign-in record) and the teacher check.
#include "utils/OrvelLiveMessageFormat.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTeacherCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace F = OrvelLiveMessageFormat;

namespace {

// Bad JSON gives a warning and an empty object, so the caller's comparisons fail with the text in
// the log instead of crashing.
QJsonObject parse(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << json;
    return doc.object();
}

// Comparing the whole sorted list catches an extra field as well as a missing one, whatever order
// the fields were written in.
QStringList sortedKeys(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Lower-case hex in groups of 8-4-4-4-12, anchored at both ends, so an id in braces or with
// upper-case digits does not match.
const QRegularExpression kIdForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

} // namespace

// Each function with a _data partner runs once per row of that partner. The format tests work on
// values alone; teacherCheck also fills the session store, which is shared by the whole process.
class TestLiveFormat : public QObject
{
    Q_OBJECT

private slots:
    void envelopePerRole_data();
    void envelopePerRole();
    void envelopeConvertsData();
    void messageIdsAreBareAndNeverRepeat();
    void heartbeatPerRole_data();
    void heartbeatPerRole();
    void signInRecordPerRole_data();
    void signInRecordPerRole();
    void signInRecordWithoutCredentialOrTokens();
    void readingRules_data();
    void readingRules();
    void typeTable();
    void teacherCheck_data();
    void teacherCheck();
};

// The envelope's src is 0 for a teacher and 1 for the other roles, the administrator included. The
// role itself travels unchanged in userType.
void TestLiveFormat::envelopePerRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("src");
    QTest::newRow("teacher") << OrvelRole::TEACHER << 0;
    QTest::newRow("student") << OrvelRole::STUDENT << 1;
    QTest::newRow("administrator") << OrvelRole::ADMIN << 1;
}

void TestLiveFormat::envelopePerRole()
{
    QFETCH(int, role);
    QFETCH(int, src);
    const F::Built built
        = F::buildMessage(OrvelMessageType::IM_USER_ENTER, {}, QStringLiteral("30001"), role, QStringLiteral("c-77"));
    // Neither the empty data nor the ids hold a blank, so a space or newline could only come from
    // indented JSON output.
    QVERIFY2(!built.json.contains(QLatin1Char(' ')) && !built.json.contains(QLatin1Char('\n')), qPrintable(built.json));
    const QJsonObject o = parse(built.json);
    QCOMPARE(sortedKeys(o),
             QStringList({"classId", "data", "sender", "sequence", "src", "type", "userType", "uuid", "version",
                          "video_local_play_capability"}));
    QCOMPARE(o.value("version"), QJsonValue(2));
    QCOMPARE(o.value("sequence"), QJsonValue(0));
    QCOMPARE(o.value("video_local_play_capability"), QJsonValue(1));
    // The literal number pins the value on the wire: renumbering IM_USER_ENTER would fail here
    // even though builder and constant still agree.
    QCOMPARE(o.value("type"), QJsonValue(103));
    QCOMPARE(o.value("src"), QJsonValue(src));
    QCOMPARE(o.value("userType"), QJsonValue(role));
    QCOMPARE(o.value("sender"), QJsonValue("30001"));
    QCOMPARE(o.value("classId"), QJsonValue("c-77"));
    // The id is handed out beside the text so that a sender can match confirmations with it; both
    // must be the same.
    QCOMPARE(o.value("uuid").toString(), built.uuid);
    // An empty map has to be written as an empty object, not left out or written as null.
    QVERIFY(o.value("data").isObject());
    QVERIFY(o.value("data").toObject().isEmpty());
}

// Sends each kind of value through text and back: quotes and a non-ASCII letter, a whole number, a
// boolean, a mixed list and a nested map. None of them may turn into a string or lose its nesting
// on the way.
void TestLiveFormat::envelopeConvertsData()
{
    const QVariantMap data{{"text", QStringLiteral("héllo \"x\"")},
                           {"count", 3},
                           {"on", true},
                           {"list", QVariantList{1, "two"}},
                           {"map", QVariantMap{{"k", 1.5}}}};
    const QJsonObject o = parse(F::buildMessage(1, data, "1", 1, "c").json).value("data").toObject();
    QCOMPARE(o.value("text"), QJsonValue(QStringLiteral("héllo \"x\"")));
    QCOMPARE(o.value("count"), QJsonValue(3));
    QCOMPARE(o.value("on"), QJsonValue(true));
    QCOMPARE(o.value("list"), QJsonValue(QJsonArray{1, "two"}));
    QCOMPARE(o.value("map").toObject().value("k"), QJsonValue(1.5));
}

// Ids from newMessageId() and from built messages go into one set, 1000 of each, so a clash
// between the two sources is found as well as one within a source.
void TestLiveFormat::messageIdsAreBareAndNeverRepeat()
{
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds take a plain id, even rounds the id of a complete message.
        const QString id = (i % 2) ? F::newMessageId() : F::buildMessage(1, {}, "1", 1, "c").uuid;
        QVERIFY2(kIdForm.match(id).hasMatch(), qPrintable(id));
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
    const F::Built beat = F::buildHeartbeatMessage("1", 1, "c");
    QVERIFY(kIdForm.match(beat.uuid).hasMatch());
    // As with the envelope, the id beside the heartbeat must be the one inside it.
    QCOMPARE(parse(beat.json).value("uuid").toString(), beat.uuid);
}

// The heartbeat has its own role numbers: a teacher is 2 here but 0 in the envelope's src, and the
// other roles are 1 in both. The two mappings cannot be swapped for one another.
void TestLiveFormat::heartbeatPerRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("utype");
    QTest::newRow("teacher") << OrvelRole::TEACHER << 2;
    QTest::newRow("student") << OrvelRole::STUDENT << 1;
    QTest::newRow("administrator") << OrvelRole::ADMIN << 1;
}

// Builds the heartbeat twice: with a given host, where each value can be compared exactly, and
// without one, where the machine fills it in.
void TestLiveFormat::heartbeatPerRole()
{
    QFETCH(int, role);
    QFETCH(int, utype);
    // The values are assigned by position and come out as source, ua, source_ver and ip, in that
    // order. Reordering the fields of HeartbeatHost would put them under the wrong keys.
    const F::HeartbeatHost host{"15", "version:12, production name:Debian, kernel version:6.1, cpu architecture:x86_64",
                                "2.0.4.0", "10.1.2.3"};
    const QJsonObject o = parse(F::buildHeartbeatMessage("9101", role, "c-77", host).json);
    // A heartbeat is a smaller envelope: it has no classId, version or userType. The class travels
    // as room inside data.
    QCOMPARE(sortedKeys(o), QStringList({"data", "sender", "type", "uuid"}));
    QCOMPARE(o.value("type"), QJsonValue(631));
    QCOMPARE(o.value("sender"), QJsonValue("9101"));
    const QJsonObject d = o.value("data").toObject();
    QCOMPARE(sortedKeys(d), QStringList({"ip", "room", "source", "source_ver", "ua", "uid", "utype"}));
    QCOMPARE(d.value("utype"), QJsonValue(utype));
    QCOMPARE(d.value("room"), QJsonValue("c-77"));
    QCOMPARE(d.value("uid"), QJsonValue("9101"));
    QCOMPARE(d.value("source"), QJsonValue("15"));
    QCOMPARE(d.value("source_ver"), QJsonValue("2.0.4.0"));
    QCOMPARE(d.value("ip"), QJsonValue("10.1.2.3"));
    QCOMPARE(d.value("ua"), QJsonValue(host.systemInfo));

    // The machine's own description fills the default.
    const QJsonObject own = parse(F::buildHeartbeatMessage("9101", role, "c-77").json).value("data").toObject();
    // Source and version are the same on each machine and are compared exactly. The system text
    // and the address depend on where the test runs, so the lines below check only their form.
    QCOMPARE(own.value("source"), QJsonValue("15"));
    QCOMPARE(own.value("source_ver"), QJsonValue("2.0.4.0"));
    QVERIFY(own.value("ua").toString().startsWith("version:"));
    QVERIFY(own.value("ua").toString().contains(", cpu architecture:"));
    QVERIFY(!own.value("ip").toString().isEmpty());
}

// The role shows only in the client id and the user name; the rest of the record is the same for
// all rows. The last row uses 7, which is none of the named roles, to pin the fallback to student.
void TestLiveFormat::signInRecordPerRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("userName");
    QTest::newRow("teacher") << OrvelRole::TEACHER << "client_teacher_42"
                             << "username_teacher_42";
    QTest::newRow("student") << OrvelRole::STUDENT << "client_student_42"
                             << "username_student_42";
    QTest::newRow("administrator") << OrvelRole::ADMIN << "cliend_admin_42"
                                   << "username_admin_42";
    QTest::newRow("unknown role counts as student") << 7 << "client_student_42"
                                                    << "username_student_42";
}

// Fills in each input that feeds the record and compares the whole result in one list, so a value
// that lands in the wrong field shows up as a difference at its position.
void TestLiveFormat::signInRecordPerRole()
{
    QFETCH(int, role);
    QFETCH(QString, clientId);
    QFETCH(QString, userName);
    F::SignIn in;
    in.uid = "42";
    in.role = role;
    in.credential = "sess-cookie";
    in.brokerUrl = "tcp://127.0.0.1:1999";
    in.classId = "c-77";
    in.engine1Token = "rtm-token";
    in.engine1AppId = "0123456789abcdef0123456789abcdef";
    in.engine2AppId = "1400000000";
    in.engine2Token = "user-sig";
    in.logDir = "/tmp/logs/";
    const OvLiveImParams p = F::makeImParams(in);
    // The order here must match the expected list below, entry by entry.
    const QStringList fields{p.clientId,       p.userName,  p.password,   p.host,       p.classTopic,   p.p2pTopic,
                             p.heartbeatTopic, p.reserved,  p.rtmToken,   p.rtmAppId,   p.rtmChannelId, p.rtmUserId,
                             p.timAppId,       p.timUserId, p.timUserSig, p.timGroupId, p.logPath};
    // The class topic contains the class id, the p2p topic the uid and the class id, and the
    // heartbeat topic neither, so all classes share it. The class id also serves as RTM channel
    // and Tencent group, and the uid as the user id of both.
    QCOMPARE(fields,
             QStringList({clientId, userName, "sess-cookie", "tcp://127.0.0.1:1999",
                          "tp/tarvo/signal/channel/c-77/message", "tp/tarvo/signal/p2p/42/channel/c-77",
                          "tp/tarvo/signal/room_heartbeat", "", "rtm-token", "0123456789abcdef0123456789abcdef", "c-77",
                          "42", "1400000000", "42", "user-sig", "c-77", "/tmp/logs/"}));
    // Counts the fields by size, which works while they are all QString. A field added to the
    // struct changes the result, so it cannot go unnoticed by the list above.
    QCOMPARE(int(sizeof(OvLiveImParams) / sizeof(QString)), 17);
}

// Leaves out the role as well: the client id shows that SignIn starts as a student. Missing
// secrets must stay empty and not be replaced by some filler text.
void TestLiveFormat::signInRecordWithoutCredentialOrTokens()
{
    F::SignIn in;
    in.uid = "30001";
    in.classId = "c-1";
    in.brokerUrl = "tcp://127.0.0.1:1883";
    const OvLiveImParams p = F::makeImParams(in);
    QCOMPARE(p.clientId, QStringLiteral("client_student_30001"));
    QVERIFY(p.password.isEmpty());
    QVERIFY(p.rtmToken.isEmpty());
    QVERIFY(p.timUserSig.isEmpty());
    QCOMPARE(p.classTopic, QStringLiteral("tp/tarvo/signal/channel/c-1/message"));
}

// The reader is lenient about fields and strict about types. A field that is missing or of the
// wrong type takes its default, 0 or empty, without spoiling the others; only a text that is not a
// JSON object counts as not parsed.
void TestLiveFormat::readingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QVariantMap>("data");

    const QVariantMap none;
    QTest::newRow("complete")
        << R"({"type":107,"userType":0,"sender":"9101","uuid":"u-1","classId":"c","data":{"cid":"c2","n":3}})" << true
        << 107 << 0 << "9101"
        << "u-1"
        << "c" << QVariantMap{{"cid", "c2"}, {"n", 3.0}};
    // An empty object still counts as parsed, so that flag says nothing about whether a type or
    // sender was present.
    QTest::newRow("everything missing") << "{}" << true << 0 << 0 << ""
                                        << ""
                                        << "" << none;
    // Digits in a string are not converted: "107" reads as 0, while the proper texts beside it are
    // kept.
    QTest::newRow("type as a string") << R"({"type":"107","userType":"0","sender":"9101","uuid":"u","classId":"c"})"
                                      << true << 0 << 0 << "9101"
                                      << "u"
                                      << "c" << none;
    // The reverse case: a number is not turned into text, so sender 9101 without quotes reads as
    // empty.
    QTest::newRow("texts as numbers") << R"({"type":1,"userType":1,"sender":9101,"uuid":5,"classId":77})" << true << 1
                                      << 1 << ""
                                      << ""
                                      << "" << none;
    // A fraction is not cut down to 103; the type falls back to 0.
    QTest::newRow("fractional type") << R"({"type":103.5})" << true << 0 << 0 << ""
                                     << ""
                                     << "" << none;
    // JSON has one number kind, so 103.0 is the whole number 103 and is accepted.
    QTest::newRow("whole number written as float") << R"({"type":103.0,"userType":2.0})" << true << 103 << 2 << ""
                                                   << ""
                                                   << "" << none;
    // Only data falls back to an empty map here; type keeps its 1.
    QTest::newRow("data not an object") << R"({"type":1,"data":[1,2]})" << true << 1 << 0 << ""
                                        << ""
                                        << "" << none;
    QTest::newRow("data a string") << R"({"type":1,"data":"x"})" << true << 1 << 0 << ""
                                   << ""
                                   << "" << none;
    QTest::newRow("null values") << R"({"type":null,"sender":null,"data":null})" << true << 0 << 0 << ""
                                 << ""
                                 << "" << none;
    QTest::newRow("not JSON") << "{type:1" << false << 0 << 0 << ""
                              << ""
                              << "" << none;
    QTest::newRow("empty text") << "" << false << 0 << 0 << ""
                                << ""
                                << "" << none;
    // Valid JSON, but the top level has to be an object.
    QTest::newRow("array document") << "[1,2]" << false << 0 << 0 << ""
                                    << ""
                                    << "" << none;
    // The class id reads as empty because a heartbeat names its class only as room inside data.
    // Whoever compares class ids will not see a heartbeat as one of its own class.
    QTest::newRow("heartbeat") << R"({"type":631,"sender":"9101","uuid":"h","data":{"room":"c"}})" << true << 631 << 0
                               << "9101"
                               << "h"
                               << "" << QVariantMap{{"room", "c"}};
}

// Checks the fields against the row, then the map made from them for the handlers, in which sender
// appears under the key userId.
void TestLiveFormat::readingRules()
{
    QFETCH(QString, text);
    const F::Received r = F::readMessage(text);
    QTEST(r.parsed, "parsed");
    QTEST(r.type, "type");
    QTEST(r.userType, "userType");
    QTEST(r.sender, "sender");
    QTEST(r.uuid, "uuid");
    QTEST(r.classId, "classId");
    QTEST(r.data, "data");
    const QVariantMap s = r.senderMap();
    QCOMPARE(s.value("userId").toString(), r.sender);
    QCOMPARE(s.value("userType").toInt(), r.userType);
    QCOMPARE(s.value("classId").toString(), r.classId);
    // Three entries and no more, so a new key has to be added here on purpose.
    QCOMPARE(s.size(), 3);
}

void TestLiveFormat::typeTable()
{
    // Round trip through the builder and the reader keeps every type of the table.
    int previous = 0;
    // Strictly rising from above 0 also proves that no number occurs twice in the table.
    for (int type : OrvelMessageType::ALL) {
        QVERIFY(type > previous);
        previous = type;
        QCOMPARE(F::readMessage(F::buildMessage(type, {}, "1", 1, "c").json).type, type);
    }
    QCOMPARE(int(std::size(OrvelMessageType::ALL)), 26);
    // The reader gives 0 for a missing or unusable type, so 0 must never be a known one.
    QVERIFY(!OrvelMessageType::isKnown(0));
    QVERIFY(OrvelMessageType::isKnown(OrvelMessageType::IM_SWITCH_CLASS));
}

// The class list goes before what the message declares. For a listed sender the recorded role
// decides alone; the declared role counts only for a sender who is not listed, and there only as
// administrator.
void TestLiveFormat::teacherCheck_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("declaredRole");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("listed teacher") << "9101" << OrvelRole::TEACHER << true;
    // The record says teacher, so the envelope's role makes no difference.
    QTest::newRow("listed teacher, envelope says student") << "9101" << OrvelRole::STUDENT << true;
    QTest::newRow("listed student claiming teacher") << "30002" << OrvelRole::TEACHER << false;
    QTest::newRow("listed student claiming administrator") << "30002" << OrvelRole::ADMIN << false;
    QTest::newRow("own record, a student") << "30001" << OrvelRole::TEACHER << false;
    // An administrator in the list is refused, while the unlisted 88888 below is admitted with the
    // same declared role.
    QTest::newRow("listed observer") << "50001" << OrvelRole::ADMIN << false;
    QTest::newRow("outsider declaring administrator") << "88888" << OrvelRole::ADMIN << true;
    QTest::newRow("outsider declaring teacher") << "88888" << OrvelRole::TEACHER << false;
    QTest::newRow("outsider declaring student") << "88888" << OrvelRole::STUDENT << false;
    // Without a sender there is nobody to look up, so the outsider rule for administrators does
    // not apply.
    QTest::newRow("empty sender declaring administrator") << "" << OrvelRole::ADMIN << false;
}

// The store keeps its content from one row to the next, so each row adds the four members again
// before it asks.
void TestLiveFormat::teacherCheck()
{
    QFETCH(QString, sender);
    QFETCH(int, declaredRole);
    QFETCH(bool, admitted);
    OrvelSessionData &store = OrvelSessionData::instance();
    auto member = [&store](const char *uid, int role, bool self = false) {
        OrvelUserInfo user;
        user.uid = QString::fromLatin1(uid);
        user.role = role;
        user.isSelf = self;
        store.addUser(user);
    };
    member("30001", OrvelRole::STUDENT, true);
    member("9101", OrvelRole::TEACHER);
    member("30002", OrvelRole::STUDENT);
    member("50001", OrvelRole::ADMIN);
    QCOMPARE(OrvelTeacherCheck::admits(sender, declaredRole), admitted);

    // Once the class is left, its teacher is an outsider like any other.
    store.removeOtherUsers();
    // With the record gone the result for 9101 turns over: declaring teacher was enough while
    // listed and is refused now, whereas declaring administrator is admitted under the outsider
    // rule.
    QCOMPARE(OrvelTeacherCheck::admits(QStringLiteral("9101"), OrvelRole::TEACHER), false);
    QCOMPARE(OrvelTeacherCheck::admits(QStringLiteral("9101"), OrvelRole::ADMIN), true);
}

// The formats and the check need no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLiveFormat)
#include "tst_liveformat.moc"
