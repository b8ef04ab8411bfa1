/*
 * Passes messages to the broker's channel once it is joined, and otherwise only answers whether
 * the message would be acceptable.
 */
#include "OvLocalChannelMessenger.h"

#include "IOvLiveEngine.h"
#include "OvBrokerChannel.h"

OvLocalChannelMessenger::OvLocalChannelMessenger(const IOvLiveEngine *engine, OvBrokerChannel *channel)
    : m_engine(engine)
    , m_channel(channel)
{
}

bool OvLocalChannelMessenger::sendChannelMessage(const QString &json, const QString &uuid)
{
    if (m_channel->isJoined())
        return m_channel->sendChannelMessage(json, uuid);
    return m_engine->isInChannel() && !json.isEmpty();
}

bool OvLocalChannelMessenger::sendPeerMessage(const QString &userId, const QString &json, const QString &uuid)
{
    if (m_channel->isJoined())
        return m_channel->sendPeerMessage(userId, json, uuid);
    // Without a joined broker channel an empty recipient or message gives false, even inside a
    // channel.
    return m_engine->isInChannel() && !userId.isEmpty() && !json.isEmpty();
}
