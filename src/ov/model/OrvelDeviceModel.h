#pragma once

#include "model/OrvelDeviceInfo.h"
#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <QMap>

// The program's picture of the computer's devices: the lists by type, in the engine's order, and
// the user's choice of each type, which lives only in the normal settings file (nothing chosen
// while the key is absent or empty).
class OrvelDeviceModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelDeviceModel(const QString &name = OrvelViewIds::DEVICE);
    ~OrvelDeviceModel() override;

    // The list of the type; an empty one is made when the type has none yet.
    OrvelDeviceList &getDevices(int type);
    void addDevice(const OrvelDeviceInfo &info);
    void clearDevices();
    const QMap<int, OrvelDeviceList> &deviceMap() const;

    QString getCurDeviceId(int type) const;
    void setCurDeviceId(int type, const QString &id);
    // The listed device whose id is the stored one, or an empty record (type 0).
    OrvelDeviceInfo getCurDevice(int type) const;

    // Settings key of a type: camera "devices/camera", microphone "devices/micphone", others "devices/audio".
    static QString deviceKey(int type);

signals:
    // The controller finished a device-list update.
    void onDeviceUpdated();

private:
    QMap<int, OrvelDeviceList> m_devices;
};
