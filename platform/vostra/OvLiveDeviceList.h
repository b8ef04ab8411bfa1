#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Device types as the engine keys its lists.
enum OvLiveDeviceType {
    OV_DEVICE_MICPHONE = 1,
    OV_DEVICE_SPEAKER = 2,
    OV_DEVICE_CAMERA = 3,
};

// One device as (name, id); ids are opaque and only compared for equality.
using OvLiveDevice = QPair<QString, QString>;
using OvLiveDeviceList = QList<OvLiveDevice>;
// Device type -> devices of that type in the engine's order; a type may be missing.
using OvLiveDeviceMap = QMap<int, OvLiveDeviceList>;
