#pragma once

#include "OvLiveEngineType.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>

class OvLiveObject;
class OvMqttClient;

// The engine's channel carried over an MQTT broker. Topics live under
// "vostra/<engine type>/<App ID>/<channel id>/", so channels and engine types never meet:
//   presence/<uid>  retained {"uid","online"}; the broker's last will turns it offline when a
//                   member dies, and a short keep-alive drops a hung member within seconds
//   all             channel messages, to every member but the sender
//   peer/<uid>      peer messages, subscribed only by their target
// Every outcome reaches the live object queued, never inside the call that caused it.
class OvBrokerChannel : public QObject
{
    Q_OBJECT
public:
    // Ids become topic levels: only these characters, so no wildcard or separator gets in.
    static bool isValidId(const QString &id);
    // Largest message text (UTF-8 bytes) sent or accepted.
    static constexpr int kMaxMessageBytes = 32 * 1024;
    // Seconds without traffic before the broker takes a member for dead (it waits 1.5 times this).
    static constexpr int kKeepAliveSec = 5; // the least libmosquitto accepts

    OvBrokerChannel(OvLiveObject *liveObject, OvLiveEngineType type, QObject *parent = nullptr);
    ~OvBrokerChannel() override;

    void setBroker(const QString &host, int port, const QString &appId);
    bool hasBroker() const { return !m_host.isEmpty(); }

    // False (and no signal) for bad ids or when already joined.
    bool join(const QString &userId, const QString &channelId);
    void leave();
    bool isJoined() const { return m_client != nullptr; }

    bool sendChannelMessage(const QString &json, const QString &uuid);
    bool sendPeerMessage(const QString &userId, const QString &json, const QString &uuid);

private:
    QString topic(const QString &suffix) const;
    QByteArray presence(bool online) const;
    QByteArray envelope(const QString &json, const QString &uuid) const;
    bool publishMessage(const QString &topicName, const QString &json, const QString &uuid);
    void onConnected();
    void onMessage(const QString &topicName, const QByteArray &payload);
    void handlePresence(const QString &uid, const QByteArray &payload);
    void handleMessage(const QByteArray &payload);
    void dropAll();

    OvLiveObject *m_liveObject;
    OvLiveEngineType m_type;
    QString m_host;
    int m_port = 1883;
    QString m_appId;
    QString m_userId;
    QString m_channelId;
    std::unique_ptr<OvMqttClient> m_client;
    bool m_connected = false;
    QSet<QString> m_members;
    QList<QPair<QString, QByteArray>> m_early; // arrived before the own join
};
