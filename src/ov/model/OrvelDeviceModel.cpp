/*
 * Keeps the device lists in memory by type, while the chosen ids are read from and written to the
 * settings on each call. getCurDevice joins the two, so a stored id whose device is not listed
 * gives an empty record.
 */
#include "model/OrvelDeviceModel.h"

#include "utils/OrvelIniValue.h"

OrvelDeviceModel::OrvelDeviceModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelDeviceModel::~OrvelDeviceModel() = default;

OrvelDeviceList &OrvelDeviceModel::getDevices(int type)
{
    // operator[] inserts a missing list, and the returned reference is valid only until
    // clearDevices.
    return m_devices[type];
}

void OrvelDeviceModel::addDevice(const OrvelDeviceInfo &info)
{
    m_devices[info.type].append(info);
}

void OrvelDeviceModel::clearDevices()
{
    m_devices.clear();
}

const QMap<int, OrvelDeviceList> &OrvelDeviceModel::deviceMap() const
{
    return m_devices;
}

QString OrvelDeviceModel::getCurDeviceId(int type) const
{
    return OrvelIniValue::getNormalValue(deviceKey(type)).toString();
}

void OrvelDeviceModel::setCurDeviceId(int type, const QString &id)
{
    OrvelIniValue::setNormalValue(deviceKey(type), id);
}

OrvelDeviceInfo OrvelDeviceModel::getCurDevice(int type) const
{
    const QString id = getCurDeviceId(type);
    if (id.isEmpty())
        return OrvelDeviceInfo();
    // value() works on a copy and inserts nothing, which keeps this method const.
    for (const OrvelDeviceInfo &info : m_devices.value(type)) {
        if (info.id == id)
            return info;
    }
    return OrvelDeviceInfo();
}

QString OrvelDeviceModel::deviceKey(int type)
{
    switch (type) {
    case OrvelDeviceType::CAMERA:
        return QStringLiteral("devices/camera");
    case OrvelDeviceType::MICPHONE:
        return QStringLiteral("devices/micphone"); // spelled so in every stored file
    default:
        // Speakers and unknown types share this key.
        return QStringLiteral("devices/audio");
    }
}
