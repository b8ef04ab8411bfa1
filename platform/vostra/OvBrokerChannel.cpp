/*
 * Carries one live channel over an MQTT broker: who is present, mute states, text messages,
 * statistics and media packets each travel on topics below a common channel prefix. join() starts
 * a client, and everything later is driven by its signals: onConnected() announces the own
 * presence, onMessage() hands payloads to a handler by topic, and onLost() starts the retry timer.
 * Members stay listed through an outage and are dropped only if they leave or do not show up again
 * once the connection is back. Results go out as signals of the live object. setBroker() has to
 * come before join(), and setMediaSink() before the connection that is to use it.
 */
#include "OvBrokerChannel.h"

#include "OvLiveObject.h"
#include "OvMediaPacket.h"
#include "OvMqttClient.h"

#include <QDateTime>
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

// Ids become single topic levels, so the form keeps out the separator "/" and the wildcards "+"
// and "#", which would address other topics.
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
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    // The timer fires once per attempt. If the client does not even start, it is armed again here;
    // if it starts and then fails, onLost() arms it.
    connect(&m_retry, &QTimer::timeout, this, [this]() {
        if (m_client && !startClient())
            m_retry.start();
    });
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &OvBrokerChannel::settleAfterOutage);
}

OvBrokerChannel::~OvBrokerChannel()
{
    // Unlike leave(), this publishes no offline state and posts no signal.
    dropAll();
}

// Only stores the values. Host and port are read by the next startClient(), but topic() reads the
// app id on every call, so changing it inside a channel would move the topics away from the
// subscribed ones.
void OvBrokerChannel::setBroker(const QString &host, int port, const QString &appId)
{
    m_host = host;
    m_port = port;
    m_appId = appId;
}

// Type 2, app "app1", channel "c7" and suffix "all" give "vostra/2/app1/c7/all". An empty suffix
// gives the prefix with its closing slash, which onMessage() relies on.
QString OvBrokerChannel::topic(const QString &suffix) const
{
    return QStringLiteral("vostra/%1/%2/%3/%4").arg(int(m_type)).arg(m_appId, m_channelId, suffix);
}

// The "camera" and "mic" values are true when muted, not when in use. The same form serves as the
// published state and as the will.
QByteArray OvBrokerChannel::presence(bool online) const
{
    return QJsonDocument(QJsonObject{{QStringLiteral("uid"), m_userId},
                                     {QStringLiteral("online"), online},
                                     {QStringLiteral("camera"), m_cameraMuted},
                                     {QStringLiteral("mic"), m_micMuted}})
        .toJson(QJsonDocument::Compact);
}

// True means only that the connection attempt began; the join itself is reported from
// onConnected(). A client exists during outages too, so a second join is refused until leave().
bool OvBrokerChannel::join(const QString &userId, const QString &channelId)
{
    if (m_client || m_host.isEmpty())
        return false;
    if (!isValidId(userId) || !isValidId(channelId) || !isValidId(m_appId)) {
        qWarning("vostra: join refused, user or channel id of a form that cannot be a topic");
        return false;
    }
    // Both ids must be set before startClient(), which builds its topics, client id and will from
    // them.
    m_userId = userId;
    m_channelId = channelId;
    m_connected = false;
    m_members.clear();

    m_everConnected = false;
    m_outage = false;
    m_unconfirmed.clear();
    m_mutes.clear();
    m_client = std::make_unique<OvMqttClient>();
    // A failed start ends the join here, without a retry. Once join() has succeeded, the same
    // failure is retried by the timer.
    if (!startClient()) {
        qWarning("vostra: channel connection could not start");
        m_client.reset();
        return false;
    }
    return true;
}

bool OvBrokerChannel::startClient()
{
    // A new connection each time: the old one has ended (or never began).
    m_client->disconnect(this);
    // The signals are cut before the stop, so nothing the old connection emits while ending can
    // reach onLost() as a new loss. It also keeps the connects below from doubling on a retry.
    m_client->stop();

    OvMqttClient::Options options;
    options.host = m_host;
    options.port = m_port;
    // Unique per connection: a second program of the same user must not take over this one.
    options.clientId = QStringLiteral("vostra-%1-%2").arg(m_userId, QUuid::createUuid().toString(QUuid::Id128).left(12));
    options.subscriptions = QStringList{topic(QStringLiteral("presence/+")), topic(QStringLiteral("all")),
                                        topic(QStringLiteral("peer/") + m_userId), topic(QStringLiteral("media/+")),
                                        topic(QStringLiteral("stats/+")), topic(QStringLiteral("rtt/") + m_userId)};
    options.keepAliveSec = kKeepAliveSec;
    options.connectTimeoutMs = 5000;
    // If the connection breaks without a regular goodbye, the broker publishes this offline state
    // for us. Its mute values are those at connect time, which does no harm: handlePresence()
    // reads them only from an online state.
    options.willTopic = topic(QStringLiteral("presence/") + m_userId);
    options.willPayload = presence(false);
    options.willRetain = true;
    if (m_mediaSink) {
        // Media skip the GUI thread's queue: the sink keeps only what is newest.
        const QString mediaPrefix = topic(QStringLiteral("media/"));
        // The handler gets copies of the prefix, id and sink instead of this, so it does not read
        // the channel's fields while the GUI thread may be changing them.
        const QString self = m_userId;
        auto sink = m_mediaSink;
        options.directHandler = [mediaPrefix, self, sink](const QString &topicName, const QByteArray &payload) {
            if (!topicName.startsWith(mediaPrefix))
                return false;
            const QString uid = topicName.mid(mediaPrefix.size());
            // The subscription "media/+" also matches the own topic, so own packets come back and
            // are passed over here. They still count as handled, as does a packet with an invalid
            // id.
            if (uid != self && isValidId(uid))
                sink(uid, payload);
            return true;
        };
    }

    connect(m_client.get(), &OvMqttClient::connected, this, &OvBrokerChannel::onConnected);
    connect(m_client.get(), &OvMqttClient::messageArrived, this, &OvBrokerChannel::onMessage);
    connect(m_client.get(), &OvMqttClient::connectFailed, this, &OvBrokerChannel::onLost);
    connect(m_client.get(), &OvMqttClient::disconnected, this, &OvBrokerChannel::onLost);
    return m_client->start(options);
}

// Serves both a failed attempt and a broken connection. The members are not reported as gone,
// since a short outage may end with all of them still there.
void OvBrokerChannel::onLost(const QString &reason)
{
    const bool wasConnected = m_connected;
    m_connected = false;
    // While the connection is down nobody can confirm their presence, so a settle period still
    // running from the last outage must not end now and remove them.
    m_settle.stop();
    if (!m_outage) {
        // One report per outage, however many retries it takes.
        qWarning("vostra: channel broker %s: %s", wasConnected ? "connection lost" : "not reached", qPrintable(reason));
        m_outage = true;
        m_unconfirmed += m_members;
        emit m_liveObject->onLiveNetworkDisconnected();
    }
    m_retry.start();
}

void OvBrokerChannel::onConnected()
{
    // Set before any signal goes out, so a slot that sends a message at once is not refused, and
    // the early messages replayed below are handled instead of queued again.
    m_connected = true;
    // Published as a retained state, so members who subscribe later receive it as well.
    m_client->publish(topic(QStringLiteral("presence/") + m_userId), presence(true), 1, true);
    // The client emits from its posted queue, so this runs after join() returned.
    if (!m_everConnected) {
        m_everConnected = true;
        if (m_outage) // the broker was not there at first
            emit m_liveObject->onLiveNetworkResume();
        m_outage = false;
        emit m_liveObject->onLiveJoinSuccess(QString());
    } else if (m_outage) {
        m_outage = false;
        qInfo("vostra: channel broker connection back");
        emit m_liveObject->onLiveNetworkResume();
        // Gives the retained presence states time to arrive before those still unconfirmed are
        // taken as gone. The first connection needs no such wait, as there are no members yet.
        m_settle.start();
    }
    // The list is emptied before the replay. If a slot above has called leave(), dropAll() has
    // cleared it already and nothing is replayed.
    const auto early = std::exchange(m_early, {});
    for (const auto &message : early)
        onMessage(message.first, message.second);
}

// Does nothing outside a channel. The offline state is retained, so it replaces the online one and
// later arrivals do not see us as present.
void OvBrokerChannel::leave()
{
    if (!m_client)
        return;
    // Said before the goodbye, so the others see us leave without waiting for a will.
    if (m_connected)
        m_client->publish(topic(QStringLiteral("presence/") + m_userId), presence(false), 1, true);
    dropAll();
    // Comes after dropAll(), so whoever receives the signal finds the channel closed and can join
    // again.
    m_liveObject->postSignal(&OvLiveObject::onLiveUserLeave, QString());
}

// With A and B present when the connection broke and only A's online state seen since, B alone is
// reported as gone.
void OvBrokerChannel::settleAfterOutage()
{
    // Whoever has not said again that they are here left while we were away.
    const auto gone = std::exchange(m_unconfirmed, {});
    for (const QString &uid : gone) {
        // The list is a local copy, so slots may change the fields during the loop. After a
        // leave() from a slot the members are empty and no further departure is reported.
        if (m_members.remove(uid))
            emit m_liveObject->onLiveUserLeave(uid);
    }
}

// Common end of leave() and the destructor, harmless to repeat. The timers stop first, as a retry
// must not start a client for a channel that was left.
void OvBrokerChannel::dropAll()
{
    m_retry.stop();
    m_settle.stop();
    m_outage = false;
    m_unconfirmed.clear();
    m_mutes.clear();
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
        // The limit bounds the memory used while waiting; messages beyond it are dropped.
        if (m_early.size() < kMaxEarlyMessages)
            m_early.append({topicName, payload});
        return;
    }
    const QString prefix = topic(QString());
    if (!topicName.startsWith(prefix))
        return;
    const QString rest = topicName.mid(prefix.size());
    // Checked before any JSON is parsed. The warning names only the first topic level, so no user
    // id gets into the log.
    if (payload.size() > kMaxPayloadBytes) {
        qWarning("vostra: dropped an oversized channel payload (%d bytes) on %s", int(payload.size()),
                 qPrintable(rest.section(QLatin1Char('/'), 0, 0)));
        return;
    }
    // The cut lengths are those of the prefixes, 9 for "presence/" and 6 for "stats/", which
    // leaves the bare uid. A topic that matches no branch is ignored.
    if (rest.startsWith(QLatin1String("presence/")))
        handlePresence(rest.mid(9), payload);
    else if (rest.startsWith(QLatin1String("stats/")))
        handleStats(rest.mid(6), payload);
    else if (rest == QLatin1String("rtt/") + m_userId)
        handleProbe(payload);
    else if (rest == QLatin1String("all") || rest == QLatin1String("peer/") + m_userId)
        handleMessage(payload);
}

void OvBrokerChannel::handlePresence(const QString &uid, const QByteArray &payload)
{
    if (uid == m_userId)
        return;
    const QJsonObject state = QJsonDocument::fromJson(payload).object();
    const QJsonValue online = state.value(QStringLiteral("online"));
    // The uid in the topic and the one in the payload must agree. An empty payload parses to an
    // empty object and fails here too.
    if (!isValidId(uid) || state.value(QStringLiteral("uid")).toString() != uid || !online.isBool()) {
        qWarning("vostra: dropped a malformed presence state (%d bytes)", int(payload.size()));
        return;
    }
    if (online.toBool()) {
        m_unconfirmed.remove(uid);
        const QPair<bool, bool> mutes{state.value(QStringLiteral("camera")).toBool(),
                                      state.value(QStringLiteral("mic")).toBool()};
        if (!m_members.contains(uid)) {
            // The limit applies to new members only; those already listed keep being updated.
            if (m_members.size() >= kMaxMembers) {
                qWarning("vostra: dropped a member beyond %d", kMaxMembers);
                return;
            }
            m_members.insert(uid);
            // A new member starts as unmuted, so the comparison below reports just what differs:
            // one arriving with the microphone muted gives the join, then a mute of device 1, and
            // nothing for the camera.
            m_mutes.insert(uid, {false, false});
            emit m_liveObject->onLiveJoinSuccess(uid);
        }
        // A state that is repeated, as after a reconnection, equals the stored one and emits
        // nothing.
        const QPair<bool, bool> before = m_mutes.value(uid);
        m_mutes.insert(uid, mutes);
        if (before.first != mutes.first)
            emit m_liveObject->onLiveDeviceMute(uid, 3, mutes.first);
        if (before.second != mutes.second)
            emit m_liveObject->onLiveDeviceMute(uid, 1, mutes.second);
    } else if (m_members.remove(uid)) {
        m_mutes.remove(uid);
        m_unconfirmed.remove(uid);
        emit m_liveObject->onLiveUserLeave(uid);
    }
}

void OvBrokerChannel::handleStats(const QString &uid, const QByteArray &payload)
{
    // Statistics count only for members whose presence was seen, so values that come before the
    // presence state or after a departure are dropped.
    if (uid == m_userId || !m_members.contains(uid))
        return;
    const QJsonObject stats = QJsonDocument::fromJson(payload).object();
    const QJsonValue level = stats.value(QStringLiteral("level"));
    const QJsonValue tx = stats.value(QStringLiteral("tx"));
    const QJsonValue rx = stats.value(QStringLiteral("rx"));
    if (payload.size() > kMaxStatsBytes || !level.isDouble() || !tx.isDouble() || !rx.isDouble()) {
        qWarning("vostra: dropped malformed member statistics (%d bytes)", int(payload.size()));
        return;
    }
    // Clamps first, then cuts the fraction: 9 becomes 6, -1 becomes 0 and 3.7 becomes 3.
    const auto clamp = [](const QJsonValue &v, double high) { return int(qBound(0.0, v.toDouble(), high)); };
    // The member's level is not taken from here: the engine reports it from the sound it decodes.
    emit m_liveObject->onLiveNetworkQuality(uid, clamp(tx, 6), clamp(rx, 6));
}

// The payload is the time publishStats() sent to our own topic, so both ends of the measurement
// use the same clock: sent at 1000 and back at 1042 gives 42 ms.
void OvBrokerChannel::handleProbe(const QByteArray &payload)
{
    bool ok = false;
    const qint64 sent = payload.toLongLong(&ok);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A time in the future appears when the clock was set back meanwhile. The limit of one hour
    // also keeps the difference within an int.
    if (!ok || sent > now || now - sent > 3600 * 1000)
        return;
    emit roundTripMeasured(int(now - sent));
}

// startClient() copies the sink into the connection's options, so a change takes effect with the
// next connection, not the running one.
void OvBrokerChannel::setMediaSink(std::function<void(const QString &uid, const QByteArray &packet)> sink)
{
    m_mediaSink = std::move(sink);
}

bool OvBrokerChannel::publishMedia(const QByteArray &packet)
{
    if (!m_connected || packet.isEmpty())
        return false;
    if (packet.size() > OvMediaPacket::kMaxPacketBytes) {
        qWarning("vostra: refused to send an oversized media packet (%d bytes)", int(packet.size()));
        return false;
    }
    // Sent at quality of service 0 and not retained: a lost packet is not repeated, and a member
    // who joins later gets no old one.
    return m_client->publish(topic(QStringLiteral("media/") + m_userId), packet, 0, false) > 0;
}

// The values are kept even when not connected, and the presence sent by onConnected() then carries
// them. An unchanged state is not published again.
void OvBrokerChannel::setMuteState(bool cameraMuted, bool micMuted)
{
    if (cameraMuted == m_cameraMuted && micMuted == m_micMuted)
        return;
    m_cameraMuted = cameraMuted;
    m_micMuted = micMuted;
    if (m_connected)
        m_client->publish(topic(QStringLiteral("presence/") + m_userId), presence(true), 1, true);
}

void OvBrokerChannel::publishStats(int level, int txQuality, int rxQuality)
{
    if (!m_connected)
        return;
    const QByteArray stats = QJsonDocument(QJsonObject{{QStringLiteral("level"), qBound(0, level, 100)},
                                                       {QStringLiteral("tx"), qBound(0, txQuality, 6)},
                                                       {QStringLiteral("rx"), qBound(0, rxQuality, 6)}})
                                 .toJson(QJsonDocument::Compact);
    m_client->publish(topic(QStringLiteral("stats/") + m_userId), stats, 0, false);
    // Each statistics report also sends a round-trip probe to the own topic, so the round trip is
    // measured as often as this method is called.
    m_client->publish(topic(QStringLiteral("rtt/") + m_userId),
                      QByteArray::number(QDateTime::currentMSecsSinceEpoch()), 0, false);
}

// Handles messages to all and to this user alike; the receiver of the signal is not told which it
// was.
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
    // The limit applies to the unescaped text in UTF-8 bytes, the measure publishMessage() uses,
    // so a text that passed there passes here as well.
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

// Common path of both kinds of message. Nothing is queued while disconnected: the caller gets
// false and has to send again.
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
    // The id becomes part of the topic, so one such as "a/b" is refused. Membership is not
    // checked, so true does not mean that the user is in the channel.
    if (!isValidId(userId)) {
        qWarning("vostra: refused a peer message to an id that cannot be a topic");
        return false;
    }
    return publishMessage(topic(QStringLiteral("peer/") + userId), json, uuid);
}
