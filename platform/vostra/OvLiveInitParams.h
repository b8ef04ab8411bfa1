#pragma once

#include <QMetaType>
#include <QString>

#include <utility>

// What an engine needs before it can start: the App ID of its engine type
// (type 1: 32 lowercase hexadecimal digits, type 2: 10 decimal digits), and the broker that
// carries the channel. No broker host: the channel stays local (no other members).
struct OvLiveInitParams {
    OvLiveInitParams(QString appId_ = QString(), QString brokerHost_ = QString(), int brokerPort_ = 1883)
        : appId(std::move(appId_)), brokerHost(std::move(brokerHost_)), brokerPort(brokerPort_)
    {
    }

    QString appId;
    QString brokerHost;
    int brokerPort = 1883;
};

Q_DECLARE_METATYPE(OvLiveInitParams)
