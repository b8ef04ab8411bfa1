#pragma once

#include "OvLiveImParams.h"

#include <QString>
#include <QVariantMap>

// What travels between the members of a class: the envelope around every message's data, the room
// heartbeat, the reading of a received text, and the sign-in record handed to the IM engines.
// The program's hub and tarvo-peer both use these; nothing else builds or reads the formats.
namespace OrvelLiveMessageFormat {

// A built message: the compact JSON text and its id.
struct Built
{
    QString json;
    QString uuid;
};

// A received text as the reading rules give it. `parsed` is false when the text is not a JSON
// object; then every other field is empty or 0.
struct Received
{
    bool parsed = false;
    int type = 0;
    int userType = 0;
    QString sender;
    QString uuid;
    QString classId;
    QVariantMap data;

    // What a handler gets besides type and data: {userId, userType, classId}.
    QVariantMap senderMap() const;
};

// A fresh message id: 36 lowercase characters 8-4-4-4-12, no braces.
QString newMessageId();

// The envelope {version 2, sequence 0, type, src, sender, uuid, classId,
// video_local_play_capability 1, data, userType} for a sender of the given role.
Built buildMessage(int type, const QVariantMap &data, const QString &senderUid, int senderRole, const QString &classId);

// What the heartbeat's data says about this machine; read once per heartbeat by the default.
struct HeartbeatHost
{
    QString source;     // client source id
    QString systemInfo; // "version:..., production name:..., kernel version:..., cpu architecture:..."
    QString version;    // client version
    QString ip;
};
HeartbeatHost currentHost();

// The heartbeat (type 631): {type, sender, uuid, data{room, source, ua, utype, uid, source_ver, ip}}.
Built buildHeartbeatMessage(const QString &uid, int role, const QString &classId,
                            const HeartbeatHost &host = currentHost());

Received readMessage(const QString &text);

// Topics of the MQTT engine.
QString classTopic(const QString &classId);
QString personalTopic(const QString &uid, const QString &classId);
QString heartbeatTopic();

// Inputs of a sign-in record; makeImParams turns them into the 17 fields.
struct SignIn
{
    QString uid;
    int role = 1;
    QString credential; // session cookie value (secret)
    QString brokerUrl;  // "tcp://host:port"
    QString classId;
    QString engine1Token; // live engine type 1 keys' token (secret)
    QString engine1AppId;
    QString engine2AppId;
    QString engine2Token; // live engine type 2 keys' token: the user signature (secret)
    QString logDir;
};
OvLiveImParams makeImParams(const SignIn &in);

} // namespace OrvelLiveMessageFormat
