#include "OvBrokerChannel.h"

#include "OvLiveObject.h"
#include "OvMqttClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>
#include <QtDebug>

#include <utility>

namespace {
// A member's envelope: sender, message id and text, JSON-escaped. Escapes can make the text up
// to six times longer than its UTF-8 form; anything beyond that was never sent by an engine.
constexpr int kMaxPayloadBytes = OvBrokerChannel::kMaxMessageBytes * 6 + 1024;
constexpr int kMaxUuidChars = 128;
constexpr int kMaxEarlyMessages = 1000;
} // namespace

bool OvBrokerChannel::isValidId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z_-]{1,64}$"));
    return form.match(id).hasMatch();
}

OvBrokerChannel::OvBrokerChannel(OvLiveObject *liveObject, OvLiveEngineType type, QObject *parent)
    : QObject(parent)
    , m_liveObject(liveObject)
    , m_type(type)
{
}

OvBrokerChannel::~OvBrokerChannel()
{
    dropAll();
}

void OvBrokerChannel::setBroker(const QString &host, int port, const QString &appId)
{
    m_host = host;
    m_port = port;
    m_appId = appId;
}

QString OvBrokerChannel::topic(const QString &suffix) const
{
    return QStringLiteral("vostra/%1/%2/%3/%4").arg(int(m_type)).arg(m_appId, m_channelId, suffix);
}

QByteArray OvBrokerChannel::presence(bool online) const
{
    return QJsonDocument(QJsonObject{{QStringLiteral("uid"), m_userId}, {QStringLiteral("online"), online}})
        .toJson(QJsonDocument::Compact);
}

bool OvBrokerChannel::join(const QString &userId, const QString &channelId)
{
    if (m_client || m_host.isEmpty())
        return false;
    if (!isValidId(userId) || !isValidId(channelId) || !isValidId(m_appId)) {
        qWarning("vostra: join refused, user or channel id of a form that cannot be a topic");
        return false;
    }
    m_userId = userId;
    m_channelId = channelId;
    m_connected = false;
    m_members.clear();

    OvMqttClient::Options options;
    options.host = m_host;
    options.port = m_port;
    // Unique per join: a second program of the same user must not take over this connection.
    options.clientId = QStringLiteral("vostra-%1-%2").arg(userId, QUuid::createUuid().toString(QUuid::Id128).left(12));
    options.subscriptions = QStringList{topic(QStringLiteral("presence/+")), topic(QStringLiteral("all")),
                             topic(QStringLiteral("peer/") + userId)};
    options.keepAliveSec = kKeepAliveSec;
    options.willTopic = topic(QStringLiteral("presence/") + userId);
    options.willPayload = presence(false);
    options.willRetain = true;

    m_client = std::make_unique<OvMqttClient>();
    connect(m_client.get(), &OvMqttClient::connected, this, &OvBrokerChannel::onConnected);
    connect(m_client.get(), &OvMqttClient::messageArrived, this, &OvBrokerChannel::onMessage);
    connect(m_client.get(), &OvMqttClient::connectFailed, this, [this](const QString &reason) {
        qWarning("vostra: channel broker not reached: %s", qPrintable(reason));
        m_liveObject->postSignal(&OvLiveObject::onLiveNetworkDisconnected);
    });
    connect(m_client.get(), &OvMqttClient::disconnected, this, [this](const QString &reason) {
        qWarning("vostra: channel broker connection lost: %s", qPrintable(reason));
        m_connected = false;
        m_liveObject->postSignal(&OvLiveObject::onLiveNetworkDisconnected);
    });
    if (!m_client->start(options)) {
        qWarning("vostra: channel connection could not start");
        m_client.reset();
        return false;
    }
    return true;
}

void OvBrokerChannel::onConnected()
{
    m_connected = true;
    m_client->publish(topic(QStringLiteral("presence/") + m_userId), presence(true), 1, true);
    // The client emits from its posted queue, so this runs after join() returned.
    emit m_liveObject->onLiveJoinSuccess(QString());
    const auto early = std::exchange(m_early, {});
    for (const auto &message : early)
        onMessage(message.first, message.second);
}

void OvBrokerChannel::leave()
{
    if (!m_client)
        return;
    // Said before the goodbye, so the others see us leave without waiting for a will.
    if (m_connected)
        m_client->publish(topic(QStringLiteral("presence/") + m_userId), presence(false), 1, true);
    dropAll();
    m_liveObject->postSignal(&OvLiveObject::onLiveUserLeave, QString());
}

void OvBrokerChannel::dropAll()
{
    if (!m_client)
        return;
    m_client->disconnect(this);
    m_client->stop();
    m_client.reset();
    m_connected = false;
    m_members.clear();
    m_early.clear();
}

void OvBrokerChannel::onMessage(const QString &topicName, const QByteArray &payload)
{
    // Retained states can arrive before the last subscription is acknowledged; the own join
    // comes first, so they wait until then.
    if (!m_connected) {
        if (m_early.size() < kMaxEarlyMessages)
            m_early.append({topicName, payload});
        return;
    }
    const QString prefix = topic(QString());
    if (!topicName.startsWith(prefix))
        return;
    const QString rest = topicName.mid(prefix.size());
    if (payload.size() > kMaxPayloadBytes) {
        qWarning("vostra: dropped an oversized channel payload (%d bytes) on %s", int(payload.size()),
                 qPrintable(rest.section(QLatin1Char('/'), 0, 0)));
        return;
    }
    if (rest.startsWith(QLatin1String("presence/")))
        handlePresence(rest.mid(9), payload);
    else if (rest == QLatin1String("all") || rest == QLatin1String("peer/") + m_userId)
        handleMessage(payload);
}

void OvBrokerChannel::handlePresence(const QString &uid, const QByteArray &payload)
{
    if (uid == m_userId)
        return;
    const QJsonObject state = QJsonDocument::fromJson(payload).object();
    const QJsonValue online = state.value(QStringLiteral("online"));
    if (!isValidId(uid) || state.value(QStringLiteral("uid")).toString() != uid || !online.isBool()) {
        qWarning("vostra: dropped a malformed presence state (%d bytes)", int(payload.size()));
        return;
    }
    if (online.toBool()) {
        if (!m_members.contains(uid)) {
            m_members.insert(uid);
            emit m_liveObject->onLiveJoinSuccess(uid);
        }
    } else if (m_members.remove(uid)) {
        emit m_liveObject->onLiveUserLeave(uid);
    }
}

void OvBrokerChannel::handleMessage(const QByteArray &payload)
{
    const QJsonObject message = QJsonDocument::fromJson(payload).object();
    const QString from = message.value(QStringLiteral("from")).toString();
    const QJsonValue text = message.value(QStringLiteral("json"));
    if (!isValidId(from) || !text.isString() || text.toString().isEmpty()) {
        qWarning("vostra: dropped a malformed channel message (%d bytes)", int(payload.size()));
        return;
    }
    if (from == m_userId)
        return; // our own channel message coming back
    const QString json = text.toString();
    if (json.toUtf8().size() > kMaxMessageBytes) {
        qWarning("vostra: dropped an oversized channel message from %s", qPrintable(from));
        return;
    }
    emit m_liveObject->onLiveChannelMessage(json);
}

QByteArray OvBrokerChannel::envelope(const QString &json, const QString &uuid) const
{
    return QJsonDocument(QJsonObject{{QStringLiteral("from"), m_userId},
                                     {QStringLiteral("uuid"), uuid.left(kMaxUuidChars)},
                                     {QStringLiteral("json"), json}})
        .toJson(QJsonDocument::Compact);
}

bool OvBrokerChannel::publishMessage(const QString &topicName, const QString &json, const QString &uuid)
{
    if (!m_connected || json.isEmpty())
        return false;
    if (json.toUtf8().size() > kMaxMessageBytes) {
        qWarning("vostra: refused to send an oversized channel message (%d characters)", int(json.size()));
        return false;
    }
    return m_client->publish(topicName, envelope(json, uuid), 1, false) > 0;
}

bool OvBrokerChannel::sendChannelMessage(const QString &json, const QString &uuid)
{
    return publishMessage(topic(QStringLiteral("all")), json, uuid);
}

bool OvBrokerChannel::sendPeerMessage(const QString &userId, const QString &json, const QString &uuid)
{
    if (!isValidId(userId)) {
        qWarning("vostra: refused a peer message to an id that cannot be a topic");
        return false;
    }
    return publishMessage(topic(QStringLiteral("peer/") + userId), json, uuid);
}
