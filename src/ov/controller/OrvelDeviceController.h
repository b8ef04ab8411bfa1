#pragma once

#include "controller/OrvelController.h"

class OrvelDeviceController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelDeviceController(const QString &name = QStringLiteral("orvel_device"));
    ~OrvelDeviceController() override;
};
