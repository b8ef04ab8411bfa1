/*
 * Declares a messenger that keeps no messages itself but passes each one to its engine's call
 * list.
 */
#pragma once

#include "IOvLiveChannelMessenger.h"

class OvRecordingLiveEngine;

// The recording engine's messenger: records "messenger.<operation>" and accepts every message.
class OvRecordingChannelMessenger : public IOvLiveChannelMessenger
{
public:
    explicit OvRecordingChannelMessenger(const OvRecordingLiveEngine *engine);

    bool sendChannelMessage(const QString &json, const QString &uuid) override;
    bool sendPeerMessage(const QString &userId, const QString &json, const QString &uuid) override;

private:
    // Not owned: the engine owns this messenger and so outlives it.
    const OvRecordingLiveEngine *m_engine;
};
