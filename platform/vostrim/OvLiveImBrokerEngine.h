#pragma once

#include "IOvLiveImEngine.h"
#include "OvMqttClient.h"

#include <QHash>
#include <QStringList>

// Common ground of the three engines: each is one connection to the class's broker with its own
// topics. A subclass only says which topics it listens on and where a message goes.
//
// Engines that announce their sign-in (the cloud IM stand-ins) publish
// {"instance": <random id>, "userId": ..., "ts": <ms>} on their session topic once signed in;
// an announcement of another instance arriving while this one is signed in means the same account
// has signed in elsewhere: the engine disconnects and reports onForceOffline.
class OvLiveImBrokerEngine : public IOvLiveImEngine
{
    Q_OBJECT
public:
    explicit OvLiveImBrokerEngine(const char *engineName, QObject *parent = nullptr);
    ~OvLiveImBrokerEngine() override;

    void setParams(const OvLiveImParams &params) override;
    void login() override;
    void logout() override;
    void sendMessage(const QString &json, const QString &uuid) override;
    void sendC2CMessage(const QString &json, const QString &to, const QString &uuid) override;
    bool isConnected() override;

    // Answer time allowed for a sign-in; tests shorten it.
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

protected:
    struct Topics
    {
        QString userId;            // empty: the engine cannot sign in
        QStringList subscriptions; // besides the session topic
        QString classTopic;        // where sendMessage publishes
        QString sessionTopic;      // empty: no sign-in announcements
        QString clientIdPrefix;
    };
    virtual Topics topics(const OvLiveImParams &params) const = 0;
    virtual QString peerTopic(const OvLiveImParams &params, const QString &to) const = 0;
    virtual QString credential(const OvLiveImParams &) const { return QString(); }

    // Publishes with QoS 1; onMessageSend(uuid) follows the broker's acknowledgement when uuid is not empty.
    bool publishTracked(const QString &topic, const QString &payload, const QString &uuid);

    const OvLiveImParams &params() const { return m_params; }
    const char *engineName() const { return m_name; }

private:
    enum State {
        Idle,
        SigningIn,
        SignedIn,
        Ended
    };

    void postSignal(void (OvLiveImObject::*signal)());
    void onConnected();
    void onConnectFailed(const QString &reason);
    void onDisconnected(const QString &reason);
    void onArrived(const QString &topic, const QByteArray &payload);
    void onPublished(int messageId);
    void announce();

    const char *m_name;
    OvLiveImParams m_params;
    Topics m_topics;
    OvMqttClient m_client;
    State m_state = Idle;
    bool m_logoutReported = false;
    QString m_instanceId;
    QHash<int, QString> m_pending; // broker message id -> message uuid
    int m_connectTimeoutMs = 10000;
};
