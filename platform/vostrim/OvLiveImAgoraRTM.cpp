/*
 * Maps the rtm fields of the sign-in record to broker topics and leaves connecting, sending and
 * receiving to OvLiveImBrokerEngine. The app id is part of each topic, so members must share it to
 * reach each other.
 */
#include "OvLiveImAgoraRTM.h"

OvLiveImAgoraRTM::OvLiveImAgoraRTM(QObject *parent)
    : OvLiveImBrokerEngine("rtm", parent)
{ }

QString OvLiveImAgoraRTM::topicRoot(const QString &appId)
{
    return QStringLiteral("tarvo-standin/rtm/") + appId + QLatin1Char('/');
}

OvLiveImBrokerEngine::Topics OvLiveImAgoraRTM::topics(const OvLiveImParams &params) const
{
    Topics t;
    const QString root = topicRoot(params.rtmAppId);
    t.userId = params.rtmUserId;
    if (params.rtmChannelId.isEmpty())
        t.userId.clear(); // no class to join: the sign-in fails
    t.classTopic = root + QStringLiteral("channel/") + params.rtmChannelId;
    // App id a1, class 77 and user 5 give a1/channel/77 and a1/peer/5 below the common prefix.
    t.subscriptions << t.classTopic << root + QStringLiteral("peer/") + params.rtmUserId;
    t.sessionTopic = root + QStringLiteral("session/") + params.rtmUserId;
    t.clientIdPrefix = QStringLiteral("rtm-") + params.rtmUserId;
    return t;
}

QString OvLiveImAgoraRTM::peerTopic(const OvLiveImParams &params, const QString &to) const
{
    // Must spell the topic as the peer subscription in topics() does, or the receiver hears
    // nothing.
    return topicRoot(params.rtmAppId) + QStringLiteral("peer/") + to;
}
