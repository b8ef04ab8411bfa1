#pragma once

#include "model/OrvelModel.h"

class OrvelDeviceModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelDeviceModel(const QString &name = QStringLiteral("orvel_device"));
    ~OrvelDeviceModel() override;
};
