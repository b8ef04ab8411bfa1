#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelDeviceController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelDeviceController(const QString &name = OrvelViewIds::DEVICE);
    ~OrvelDeviceController() override;
};
