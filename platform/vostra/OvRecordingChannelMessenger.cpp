/*
 * Both sends put their arguments, in parameter order, into the engine's call list and report
 * success at once; nothing is delivered and no signal follows.
 */
#include "OvRecordingChannelMessenger.h"

#include "OvRecordingLiveEngine.h"

OvRecordingChannelMessenger::OvRecordingChannelMessenger(const OvRecordingLiveEngine *engine)
    : m_engine(engine)
{
}

bool OvRecordingChannelMessenger::sendChannelMessage(const QString &json, const QString &uuid)
{
    m_engine->record(QStringLiteral("messenger.sendChannelMessage"), {json, uuid});
    return true;
}

bool OvRecordingChannelMessenger::sendPeerMessage(const QString &userId, const QString &json, const QString &uuid)
{
    m_engine->record(QStringLiteral("messenger.sendPeerMessage"), {userId, json, uuid});
    return true;
}
