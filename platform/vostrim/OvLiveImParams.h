#pragma once

#include <QString>

// What an IM engine needs to sign in, filled by the caller before login(). Which fields an engine
// reads is its own business: the MQTT engine the first seven, the RTM stand-in 9 to 12, the
// Tencent stand-in 13 to 16 (and both the broker address, which carries them here).
// The credential and the tokens are secrets: engines never log them.
struct OvLiveImParams
{
    QString clientId;       // 1
    QString userName;       // 2
    QString password;       // 3 session credential
    QString host;           // 4 broker URL "tcp://host:port"
    QString classTopic;     // 5
    QString p2pTopic;       // 6 own personal topic
    QString heartbeatTopic; // 7
    QString reserved;       // 8 unused
    QString rtmToken;       // 9
    QString rtmAppId;       // 10
    QString rtmChannelId;   // 11 class id
    QString rtmUserId;      // 12
    QString timAppId;       // 13
    QString timUserId;      // 14
    QString timUserSig;     // 15
    QString timGroupId;     // 16 class id
    QString logPath;        // 17 folder for the engine's own log
};
