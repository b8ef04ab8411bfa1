#include "controller/OrvelLoginController.h"

OrvelLoginController::OrvelLoginController(const QString &name)
    : OrvelController(name)
{
}

OrvelLoginController::~OrvelLoginController() = default;
