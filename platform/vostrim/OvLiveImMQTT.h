#pragma once

#include "OvLiveImBrokerEngine.h"

// The MQTT engine: listens on the class topic and the own personal topic of the sign-in record,
// sends to the class topic (or to a member's personal topic), and carries the room heartbeat.
class OvLiveImMQTT : public OvLiveImBrokerEngine
{
    Q_OBJECT
public:
    explicit OvLiveImMQTT(QObject *parent = nullptr);

    // Publishes the text on the heartbeat topic; no confirmation follows.
    void sendHeartbeatMessage(const QString &json);

protected:
    Topics topics(const OvLiveImParams &params) const override;
    QString peerTopic(const OvLiveImParams &params, const QString &to) const override;
    QString credential(const OvLiveImParams &params) const override { return params.password; }
};
