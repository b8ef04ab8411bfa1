#include "controller/OrvelTeaScheduleController.h"

OrvelTeaScheduleController::OrvelTeaScheduleController(const QString &name)
    : OrvelController(name)
{
}

OrvelTeaScheduleController::~OrvelTeaScheduleController() = default;
