#include "OvLocalChannelMessenger.h"

#include "IOvLiveEngine.h"

OvLocalChannelMessenger::OvLocalChannelMessenger(const IOvLiveEngine *engine)
    : m_engine(engine)
{
}

bool OvLocalChannelMessenger::sendChannelMessage(const QString &json, const QString &uuid)
{
    Q_UNUSED(uuid);
    return m_engine->isInChannel() && !json.isEmpty();
}

bool OvLocalChannelMessenger::sendPeerMessage(const QString &userId, const QString &json, const QString &uuid)
{
    Q_UNUSED(uuid);
    return m_engine->isInChannel() && !userId.isEmpty() && !json.isEmpty();
}
