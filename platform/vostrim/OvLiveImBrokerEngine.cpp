/*
 * Runs one IM sign-in over one MQTT connection as a one-way state machine: Idle, SigningIn,
 * SignedIn, Ended. login() turns the record into topics through the subclass and starts the
 * client, whose signals then move the state on; the connection handlers check the state first, so
 * late events are ignored. Outcomes decided inside login() or logout() are queued, while those the
 * client reports are emitted directly. No path leads back to Idle, so each sign-in needs a new
 * engine.
 */
#include "OvLiveImBrokerEngine.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

OvLiveImBrokerEngine::OvLiveImBrokerEngine(const char *engineName, QObject *parent)
    : IOvLiveImEngine(parent)
    , m_name(engineName)
    , m_instanceId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    connect(&m_client, &OvMqttClient::connected, this, &OvLiveImBrokerEngine::onConnected);
    connect(&m_client, &OvMqttClient::connectFailed, this, &OvLiveImBrokerEngine::onConnectFailed);
    connect(&m_client, &OvMqttClient::disconnected, this, &OvLiveImBrokerEngine::onDisconnected);
    connect(&m_client, &OvMqttClient::messageArrived, this, &OvLiveImBrokerEngine::onArrived);
    connect(&m_client, &OvMqttClient::published, this, &OvLiveImBrokerEngine::onPublished);
}

OvLiveImBrokerEngine::~OvLiveImBrokerEngine()
{
    // m_pending is destroyed before m_client, so the client is stopped here, while its handlers
    // can still use the table.
    m_client.stop();
}

void OvLiveImBrokerEngine::setParams(const OvLiveImParams &params)
{
    // Call this before login(): the class topic is fixed there, while peer topics are built from
    // m_params at each send.
    m_params = params;
}

// With the engine as context object, a queued outcome is dropped if the engine is deleted first.
void OvLiveImBrokerEngine::postSignal(void (OvLiveImObject::*signal)())
{
    // Outcomes never run inside the call that caused them.
    QMetaObject::invokeMethod(
        this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

void OvLiveImBrokerEngine::login()
{
    // A refused login emits no outcome, so the caller must not wait for one.
    if (m_state != Idle) {
        qWarning() << m_name << "login ignored: already used";
        return;
    }
    m_state = SigningIn;
    m_topics = topics(m_params);
    OvMqttClient::Options options;
    // An empty user id is how topics() reports a record it cannot use; it is tested first, so the
    // address is then not parsed.
    if (m_topics.userId.isEmpty() || !OvMqttClient::parseBrokerUrl(m_params.host, &options.host, &options.port)) {
        qWarning() << m_name << "login failed: no user id or no usable broker address" << m_params.host;
        m_state = Ended;
        postSignal(&OvLiveImObject::onLoginFail);
        return;
    }
    // Several connections of one account may meet on the broker (the engines of one member, a
    // second device); a suffix keeps the broker from dropping one for the other.
    options.clientId = m_topics.clientIdPrefix + QLatin1Char('-') + m_instanceId.left(8);
    // The engine listens on the session topic it also announces on; that is how it learns of
    // another sign-in.
    options.subscriptions = m_topics.subscriptions;
    if (!m_topics.sessionTopic.isEmpty())
        options.subscriptions << m_topics.sessionTopic;
    for (const QString &topic : qAsConst(options.subscriptions)) {
        // Ids come from the service; one with a wildcard would listen far beyond the class.
        if (topic.contains(QLatin1Char('+')) || topic.contains(QLatin1Char('#')) || topic.contains(QChar(0))) {
            qWarning() << m_name << "login failed: an id holds a topic wildcard";
            m_state = Ended;
            postSignal(&OvLiveImObject::onLoginFail);
            return;
        }
    }
    options.username = m_params.userName.isEmpty() ? m_topics.userId : m_params.userName;
    options.password = credential(m_params);
    options.connectTimeoutMs = m_connectTimeoutMs;
    qInfo() << m_name << "login" << options.clientId << "at" << options.host << options.port;
    if (!m_client.start(options)) {
        // Ended also makes onConnectFailed() ignore a later report of the same failure.
        m_state = Ended;
        postSignal(&OvLiveImObject::onLoginFail);
    }
}

void OvLiveImBrokerEngine::logout()
{
    // The flag is shared with onDisconnected() and the forced sign-out, so logout() stays silent
    // once the end has been reported.
    if (m_logoutReported)
        return;
    m_client.stop();
    m_state = Ended;
    // Messages not yet acknowledged lose their uuid here, so no onMessageSend follows for them.
    m_pending.clear();
    m_logoutReported = true;
    qInfo() << m_name << "logout";
    postSignal(&OvLiveImObject::onLogout);
}

bool OvLiveImBrokerEngine::isConnected()
{
    return m_state == SignedIn && m_client.isConnected();
}

bool OvLiveImBrokerEngine::publishTracked(const QString &topic, const QString &payload, const QString &uuid)
{
    if (m_state != SignedIn) {
        qWarning() << m_name << "send dropped, not signed in; message" << uuid;
        return false;
    }
    // QoS 1 asks the broker for an acknowledgement; without retain, members who join later do not
    // get old messages.
    const int messageId = m_client.publish(topic, payload.toUtf8(), 1, false);
    if (messageId < 0) {
        qWarning() << m_name << "send failed; message" << uuid;
        return false;
    }
    // The acknowledgement carries only the message id, so the uuid waits here for onPublished().
    // The entry is made after publish() returns, so the client must not emit published from inside
    // that call.
    if (!uuid.isEmpty())
        m_pending.insert(messageId, uuid);
    return true;
}

void OvLiveImBrokerEngine::sendMessage(const QString &json, const QString &uuid)
{
    publishTracked(m_topics.classTopic, json, uuid);
}

void OvLiveImBrokerEngine::sendC2CMessage(const QString &json, const QString &to, const QString &uuid)
{
    // The receiver becomes one level of the topic: a slash would add levels, and MQTT forbids +
    // and # in a topic published to.
    if (to.isEmpty() || to.contains(QLatin1Char('/')) || to.contains(QLatin1Char('+'))
        || to.contains(QLatin1Char('#'))) {
        qWarning() << m_name << "point-to-point send without a usable receiver dropped; message" << uuid;
        return;
    }
    publishTracked(peerTopic(m_params, to), json, uuid);
}

void OvLiveImBrokerEngine::onConnected()
{
    if (m_state != SigningIn)
        return;
    // Set before the signal, so a slot on onLoginSuccess can send at once; the announcement still
    // goes out ahead of it.
    m_state = SignedIn;
    qInfo() << m_name << "login success";
    announce();
    emit onLoginSuccess();
}

void OvLiveImBrokerEngine::announce()
{
    if (m_topics.sessionTopic.isEmpty())
        return;
    const QJsonObject note{{QStringLiteral("instance"), m_instanceId},
                           {QStringLiteral("userId"), m_topics.userId},
                           {QStringLiteral("ts"), QDateTime::currentMSecsSinceEpoch()}};
    // Not retained, so an engine that signs in later does not receive this note and is not forced
    // off by it.
    m_client.publish(m_topics.sessionTopic, QJsonDocument(note).toJson(QJsonDocument::Compact), 1, false);
}

void OvLiveImBrokerEngine::onConnectFailed(const QString &reason)
{
    if (m_state != SigningIn)
        return;
    m_state = Ended;
    qWarning() << m_name << "login failed:" << reason;
    emit onLoginFail();
}

void OvLiveImBrokerEngine::onDisconnected(const QString &reason)
{
    if (m_state != SignedIn)
        return;
    m_state = Ended;
    m_pending.clear();
    qWarning() << m_name << "connection lost:" << reason;
    if (!m_logoutReported) {
        m_logoutReported = true;
        emit onLogout();
    }
}

void OvLiveImBrokerEngine::onArrived(const QString &topic, const QByteArray &payload)
{
    if (m_state != SignedIn)
        return;
    if (!m_topics.sessionTopic.isEmpty() && topic == m_topics.sessionTopic) {
        const QJsonObject note = QJsonDocument::fromJson(payload).object();
        const QString instance = note.value(QStringLiteral("instance")).toString();
        // The broker also returns the engine's own note, told apart by its instance id. If A is
        // signed in and B joins, A reads B's id and leaves, while B reads its own and stays. A
        // payload that is not a JSON object gives an empty id and is ignored.
        if (instance.isEmpty() || instance == m_instanceId)
            return;
        qWarning() << m_name << "the account signed in elsewhere";
        m_client.stop();
        m_state = Ended;
        m_pending.clear();
        m_logoutReported = true; // nothing follows a forced sign-out
        emit onForceOffline();
        return;
    }
    // Class and personal messages share this signal and the topic is not passed on.
    emit onMessage(QString::fromUtf8(payload));
}

void OvLiveImBrokerEngine::onPublished(int messageId)
{
    // take() yields an empty string for ids without an entry, such as the announcement's, and
    // removes the entry, so a repeated acknowledgement is reported once.
    const QString uuid = m_pending.take(messageId);
    if (!uuid.isEmpty())
        emit onMessageSend(uuid);
}
