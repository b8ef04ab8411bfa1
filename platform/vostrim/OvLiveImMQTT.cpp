/*
 * Uses the class and personal topics as they stand in the sign-in record and leaves the connection
 * to OvLiveImBrokerEngine. No session topic is set, so this engine neither announces itself nor is
 * forced offline.
 */
#include "OvLiveImMQTT.h"

#include <QDebug>

OvLiveImMQTT::OvLiveImMQTT(QObject *parent)
    : OvLiveImBrokerEngine("mqtt", parent)
{ }

OvLiveImBrokerEngine::Topics OvLiveImMQTT::topics(const OvLiveImParams &params) const
{
    Topics t;
    t.userId = params.rtmUserId.isEmpty() ? params.timUserId : params.rtmUserId;
    if (params.classTopic.isEmpty() || params.p2pTopic.isEmpty())
        t.userId.clear(); // nothing to listen on: the sign-in fails
    t.subscriptions << params.classTopic << params.p2pTopic;
    t.classTopic = params.classTopic;
    t.clientIdPrefix = params.clientId.isEmpty() ? QStringLiteral("client_") + t.userId : params.clientId;
    return t;
}

QString OvLiveImMQTT::peerTopic(const OvLiveImParams &params, const QString &to) const
{
    // The personal topic names its owner: swap the own user id for the receiver's.
    const QString own = QStringLiteral("/") + (params.rtmUserId.isEmpty() ? params.timUserId : params.rtmUserId)
        + QStringLiteral("/");
    QString topic = params.p2pTopic;
    // With own id 5 and receiver 9, room/5/p2p becomes room/9/p2p. The slashes keep 5 from
    // matching inside 15; a topic that ends in the id, with no slash after it, does not match.
    const int at = topic.indexOf(own);
    if (at < 0)
        return QString();
    return topic.replace(at, own.size(), QStringLiteral("/") + to + QStringLiteral("/"));
}

void OvLiveImMQTT::sendHeartbeatMessage(const QString &json)
{
    if (params().heartbeatTopic.isEmpty()) {
        qWarning() << "mqtt heartbeat dropped: no heartbeat topic";
        return;
    }
    // The empty uuid keeps the heartbeat out of the pending table.
    publishTracked(params().heartbeatTopic, json, QString());
}
