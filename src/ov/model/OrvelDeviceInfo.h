#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// Device types, one number space for the whole device feature.
namespace OrvelDeviceType {
constexpr int MICPHONE = 1;
constexpr int SPEAKER = 2;
constexpr int CAMERA = 3;
} // namespace OrvelDeviceType

// One microphone, speaker or camera as the live engine reports it. Only the id is ever compared.
struct OrvelDeviceInfo {
    QString name;
    QString id;
    int type = 0; // OrvelDeviceType, 0 for "no device"

    bool operator==(const OrvelDeviceInfo &o) const { return name == o.name && id == o.id && type == o.type; }
    bool operator!=(const OrvelDeviceInfo &o) const { return !(*this == o); }
};

using OrvelDeviceList = QVector<OrvelDeviceInfo>;

Q_DECLARE_METATYPE(OrvelDeviceInfo)
