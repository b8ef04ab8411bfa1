#pragma once

#include "IOvLiveChannelMessenger.h"

class IOvLiveEngine;

// The local engine's channel messages. A local channel has no other members, so a message
// is accepted while the engine is in a channel and reaches nobody.
class OvLocalChannelMessenger : public IOvLiveChannelMessenger
{
public:
    explicit OvLocalChannelMessenger(const IOvLiveEngine *engine);

    bool sendChannelMessage(const QString &json, const QString &uuid) override;
    bool sendPeerMessage(const QString &userId, const QString &json, const QString &uuid) override;

private:
    const IOvLiveEngine *m_engine;
};
