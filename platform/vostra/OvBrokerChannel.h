#pragma once

#include "OvLiveEngineType.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class OvLiveObject;
class OvMqttClient;

// The engine's channel carried over an MQTT broker. Topics live under
// "vostra/<engine type>/<App ID>/<channel id>/", so channels and engine types never meet:
//   presence/<uid>  retained {"uid","online","camera","mic"} (the last two: muted); the broker's
//                   last will turns it offline when a member dies, and a short keep-alive drops a
//                   hung member within seconds
//   all             channel messages, to every member but the sender
//   peer/<uid>      peer messages, subscribed only by their target
//   media/<uid>     the member's media packets (QoS 0; taken on the network thread by the media sink)
//   stats/<uid>     {"level","tx","rx"}: the member's microphone level and network quality
//   rtt/<uid>       the member's own round-trip probes, back to itself
// Every outcome reaches the live object queued, never inside the call that caused it. A lost
// broker connection is reported once (onLiveNetworkDisconnected), retried every kRetryMs, and its
// return reported once (onLiveNetworkResume); members seen before are kept across the outage unless
// they do not show up again within kSettleMs.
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
    static constexpr int kRetryMs = 1000;
    static constexpr int kSettleMs = 4000;
    static constexpr int kMaxMembers = 256;
    static constexpr int kMaxStatsBytes = 256;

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

    // Set before join: receives other members' media packets on the network thread; must not block.
    void setMediaSink(std::function<void(const QString &uid, const QByteArray &packet)> sink);
    bool publishMedia(const QByteArray &packet);
    // The own devices' mute state, carried in the presence state.
    void setMuteState(bool cameraMuted, bool micMuted);
    // The own level and quality for the others, with a new round-trip probe.
    void publishStats(int level, int txQuality, int rxQuality);
    bool isConnected() const { return m_connected; }
    const QString &userId() const { return m_userId; }

signals:
    void roundTripMeasured(int ms);

private:
    QString topic(const QString &suffix) const;
    QByteArray presence(bool online) const;
    QByteArray envelope(const QString &json, const QString &uuid) const;
    bool publishMessage(const QString &topicName, const QString &json, const QString &uuid);
    void onConnected();
    void onMessage(const QString &topicName, const QByteArray &payload);
    void handlePresence(const QString &uid, const QByteArray &payload);
    void handleMessage(const QByteArray &payload);
    void handleStats(const QString &uid, const QByteArray &payload);
    void handleProbe(const QByteArray &payload);
    bool startClient();
    void onLost(const QString &reason);
    void settleAfterOutage();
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
    QSet<QString> m_unconfirmed; // members from before an outage, not seen since
    QHash<QString, QPair<bool, bool>> m_mutes; // member: camera, microphone muted
    QList<QPair<QString, QByteArray>> m_early; // arrived before the own join
    std::function<void(const QString &, const QByteArray &)> m_mediaSink;
    bool m_cameraMuted = false;
    bool m_micMuted = false;
    bool m_everConnected = false;
    bool m_outage = false;
    QTimer m_retry;
    QTimer m_settle;
};
