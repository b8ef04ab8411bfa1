#pragma once

#include "OvLiveImBrokerEngine.h"

// Stands in for the Tencent IM service, which cannot be reached from here: the same sign-in, class
// and point-to-point sends, carried over the class's broker under "tarvo-standin/tim/<app id>/".
// Topics: group/<class id> (the class), c2c/<user id> (one member), session/<user id>
// (sign-in announcements, so a second sign-in of the account forces this one offline).
class OvLiveImTencent : public OvLiveImBrokerEngine
{
    Q_OBJECT
public:
    explicit OvLiveImTencent(QObject *parent = nullptr);

    static QString topicRoot(const QString &appId);

protected:
    Topics topics(const OvLiveImParams &params) const override;
    QString peerTopic(const OvLiveImParams &params, const QString &to) const override;
};
