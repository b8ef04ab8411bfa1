#pragma once

#include <QString>
#include <QVariantList>

// One call made on a recording engine or one of its parts. Views are stored as
// IOvLiveVideoView*, records as OvLiveInitParams, OvLiveJoinParams and OvLiveBeautyParams.
struct OvRecordedCall {
    QString name;       // "joinChannel", "mixer.start", "messenger.sendPeerMessage", "devices.selectCamera", ...
    QVariantList args;
    bool query = false; // a call that only reads state (isInChannel, audioMixer, deviceMap, ...)
};
