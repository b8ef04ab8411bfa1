/*
 * Maps the tim fields of the sign-in record to group, c2c and session topics under one root per
 * app id, which OvLiveImBrokerEngine then subscribes to and publishes on.
 */
#include "OvLiveImTencent.h"

OvLiveImTencent::OvLiveImTencent(QObject *parent)
    : OvLiveImBrokerEngine("tim", parent)
{ }

QString OvLiveImTencent::topicRoot(const QString &appId)
{
    return QStringLiteral("tarvo-standin/tim/") + appId + QLatin1Char('/');
}

OvLiveImBrokerEngine::Topics OvLiveImTencent::topics(const OvLiveImParams &params) const
{
    Topics t;
    const QString root = topicRoot(params.timAppId);
    t.userId = params.timUserId;
    // The topics below are still built, but login() stops at the empty user id.
    if (params.timGroupId.isEmpty())
        t.userId.clear(); // no class to join: the sign-in fails
    t.classTopic = root + QStringLiteral("group/") + params.timGroupId;
    t.subscriptions << t.classTopic << root + QStringLiteral("c2c/") + params.timUserId;
    t.sessionTopic = root + QStringLiteral("session/") + params.timUserId;
    t.clientIdPrefix = QStringLiteral("tim-") + params.timUserId;
    return t;
}

QString OvLiveImTencent::peerTopic(const OvLiveImParams &params, const QString &to) const
{
    // Has to match the c2c subscription in topics(), where the receiver's own engine listens.
    return topicRoot(params.timAppId) + QStringLiteral("c2c/") + to;
}
