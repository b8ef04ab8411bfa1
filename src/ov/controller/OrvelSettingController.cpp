#include "controller/OrvelSettingController.h"

OrvelSettingController::OrvelSettingController(const QString &name)
    : OrvelController(name)
{
}

OrvelSettingController::~OrvelSettingController() = default;
