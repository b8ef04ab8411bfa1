#pragma once

#include <QMetaType>
#include <QString>

// One channel join. Each engine type reads its own media key; the capture mode only matters to type 1.
struct OvLiveJoinParams {
    QString userId;
    QString channelId;
    QString agoraMediaKey;   // media key of engine type 1
    QString tencentMediaKey; // media key of engine type 2
    int captureMode = 0;
};

Q_DECLARE_METATYPE(OvLiveJoinParams)
