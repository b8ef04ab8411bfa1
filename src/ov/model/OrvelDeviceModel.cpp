#include "model/OrvelDeviceModel.h"

OrvelDeviceModel::OrvelDeviceModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelDeviceModel::~OrvelDeviceModel() = default;
