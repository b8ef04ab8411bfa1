#pragma once

#include "IOvLiveChannelMessenger.h"

class IOvLiveEngine;
class OvBrokerChannel;

// The local engine's channel messages: over the broker's channel when the engine has one;
// otherwise the channel has no other members, so a message is accepted while the engine is in a
// channel and reaches nobody.
class OvLocalChannelMessenger : public IOvLiveChannelMessenger
{
public:
    OvLocalChannelMessenger(const IOvLiveEngine *engine, OvBrokerChannel *channel);

    bool sendChannelMessage(const QString &json, const QString &uuid) override;
    bool sendPeerMessage(const QString &userId, const QString &json, const QString &uuid) override;

private:
    const IOvLiveEngine *m_engine;
    OvBrokerChannel *m_channel;
};
