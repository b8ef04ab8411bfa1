#pragma once

#include <QString>

// Text messages through the engine's own channel. Messages from others arrive as
// the live object's onLiveChannelMessage. False when the message could not be sent.
class IOvLiveChannelMessenger
{
public:
    virtual ~IOvLiveChannelMessenger() = default;

    virtual bool sendChannelMessage(const QString &json, const QString &uuid) = 0;
    virtual bool sendPeerMessage(const QString &userId, const QString &json, const QString &uuid) = 0;
};
