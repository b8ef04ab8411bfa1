#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

class OrvelDeviceModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelDeviceModel(const QString &name = OrvelViewIds::DEVICE);
    ~OrvelDeviceModel() override;
};
