/*
 * Turns live-class messages into JSON text and back, and derives the topics and sign-in names that
 * go with them. Both builders put a fresh id in the JSON and in the returned Built, so a caller
 * can match a message it sent. readMessage takes the same envelope keys apart again, and
 * makeImParams fills one parameter set from a SignIn using the topic functions here. No state is
 * kept between calls.
 */
#include "utils/OrvelLiveMessageFormat.h"

#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelVersion.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace OrvelLiveMessageFormat {

namespace {

constexpr int kEnvelopeVersion = 2;
constexpr int kSequence = 0;
constexpr int kVideoLocalPlayCapability = 1;

QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Text such as "5" is not converted, and a fraction such as 1.5 gives 0 because toInt accepts
// whole numbers only.
int numberOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt() : 0;
}

} // namespace

// The envelope's sender appears here under the key "userId"; the other two keys keep their names.
QVariantMap Received::senderMap() const
{
    return {{QStringLiteral("userId"), sender},
            {QStringLiteral("userType"), userType},
            {QStringLiteral("classId"), classId}};
}

QString newMessageId()
{
    // Without braces the id is 36 characters, hyphens included.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Built buildMessage(int type, const QVariantMap &data, const QString &senderUid, int senderRole, const QString &classId)
{
    Built built;
    built.uuid = newMessageId();
    QJsonObject envelope;
    envelope.insert(QStringLiteral("version"), kEnvelopeVersion);
    envelope.insert(QStringLiteral("sequence"), kSequence);
    envelope.insert(QStringLiteral("type"), type);
    // Tells only teacher (0) from everybody else (1); userType below carries the exact role.
    envelope.insert(QStringLiteral("src"), senderRole == OrvelRole::TEACHER ? 0 : 1);
    envelope.insert(QStringLiteral("sender"), senderUid);
    envelope.insert(QStringLiteral("uuid"), built.uuid);
    envelope.insert(QStringLiteral("classId"), classId);
    envelope.insert(QStringLiteral("video_local_play_capability"), kVideoLocalPlayCapability);
    envelope.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(data));
    envelope.insert(QStringLiteral("userType"), senderRole);
    // QJsonObject sorts its keys, so the order of the inserts does not show in the text.
    built.json = QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    return built;
}

HeartbeatHost currentHost()
{
    // Values are matched by position, so this order has to follow the fields of HeartbeatHost.
    return {OrvelHelper::getSource(), OrvelHelper::getSystemInfo(), QString::fromLatin1(orvelVersion()),
            OrvelHelper::getLocalIp()};
}

// Uses a smaller envelope than buildMessage, without version, sequence or classId; the class
// travels as "room" inside data. Host details come in as an argument, so apart from the id the
// result depends on the arguments alone.
Built buildHeartbeatMessage(const QString &uid, int role, const QString &classId, const HeartbeatHost &host)
{
    Built built;
    built.uuid = newMessageId();
    QJsonObject data;
    data.insert(QStringLiteral("room"), classId);
    data.insert(QStringLiteral("source"), host.source);
    data.insert(QStringLiteral("ua"), host.systemInfo);
    // The other way round from the envelope's src: teacher 2, everybody else 1.
    data.insert(QStringLiteral("utype"), role == OrvelRole::TEACHER ? 2 : 1);
    data.insert(QStringLiteral("uid"), uid);
    data.insert(QStringLiteral("source_ver"), host.version);
    data.insert(QStringLiteral("ip"), host.ip);
    QJsonObject beat;
    beat.insert(QStringLiteral("type"), OrvelMessageType::IM_HEARTBEAT);
    beat.insert(QStringLiteral("sender"), uid);
    beat.insert(QStringLiteral("uuid"), built.uuid);
    beat.insert(QStringLiteral("data"), data);
    built.json = QString::fromUtf8(QJsonDocument(beat).toJson(QJsonDocument::Compact));
    return built;
}

Received readMessage(const QString &text)
{
    Received r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Broken JSON and a top-level array both return before parsed is set, so check that flag
    // before using the other fields.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return r;
    const QJsonObject object = doc.object();
    r.parsed = true;
    r.type = numberOf(object, "type");
    r.userType = numberOf(object, "userType");
    r.sender = textOf(object, "sender");
    r.uuid = textOf(object, "uuid");
    r.classId = textOf(object, "classId");
    // A missing data key, or one that is not an object, becomes an empty map and the message still
    // counts as parsed.
    r.data = object.value(QLatin1String("data")).toObject().toVariantMap();
    return r;
}

QString classTopic(const QString &classId)
{
    return QStringLiteral("tp/tarvo/signal/channel/") + classId + QStringLiteral("/message");
}

// User "7" in class "42" gives "tp/tarvo/signal/p2p/7/channel/42", so the topic differs for each
// class the user joins.
QString personalTopic(const QString &uid, const QString &classId)
{
    return QStringLiteral("tp/tarvo/signal/p2p/") + uid + QStringLiteral("/channel/") + classId;
}

QString heartbeatTopic()
{
    return QStringLiteral("tp/tarvo/signal/room_heartbeat");
}

OvLiveImParams makeImParams(const SignIn &in)
{
    // The student names also serve any role not matched below. Teacher "7" becomes
    // "client_teacher_7" and "username_teacher_7".
    QString clientPrefix = QStringLiteral("client_student_");
    QString userPrefix = QStringLiteral("username_student_");
    if (in.role == OrvelRole::TEACHER) {
        clientPrefix = QStringLiteral("client_teacher_");
        userPrefix = QStringLiteral("username_teacher_");
    } else if (in.role == OrvelRole::ADMIN) {
        clientPrefix = QStringLiteral("cliend_admin_"); // the service's peers know it by this spelling
        userPrefix = QStringLiteral("username_admin_");
    }
    OvLiveImParams p;
    p.clientId = clientPrefix + in.uid;
    p.userName = userPrefix + in.uid;
    p.password = in.credential;
    p.host = in.brokerUrl;
    p.classTopic = classTopic(in.classId);
    p.p2pTopic = personalTopic(in.uid, in.classId);
    p.heartbeatTopic = heartbeatTopic();
    // The same uid and classId are used for the broker, the rtm fields and the tim fields, so one
    // sign-in names the same user and class in all three.
    p.rtmToken = in.engine1Token;
    p.rtmAppId = in.engine1AppId;
    p.rtmChannelId = in.classId;
    p.rtmUserId = in.uid;
    p.timAppId = in.engine2AppId;
    p.timUserId = in.uid;
    p.timUserSig = in.engine2Token;
    p.timGroupId = in.classId;
    p.logPath = in.logDir;
    return p;
}

} // namespace OrvelLiveMessageFormat
