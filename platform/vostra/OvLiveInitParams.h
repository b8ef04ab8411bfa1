#pragma once

#include <QMetaType>
#include <QString>

// What an engine needs before it can start: the App ID of its engine type
// (type 1: 32 lowercase hexadecimal digits, type 2: 10 decimal digits).
struct OvLiveInitParams {
    QString appId;
};

Q_DECLARE_METATYPE(OvLiveInitParams)
