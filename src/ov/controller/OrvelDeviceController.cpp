#include "controller/OrvelDeviceController.h"

OrvelDeviceController::OrvelDeviceController(const QString &name)
    : OrvelController(name)
{
}

OrvelDeviceController::~OrvelDeviceController() = default;
