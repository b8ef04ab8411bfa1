#include "controller/OrvelStuScheduleController.h"

OrvelStuScheduleController::OrvelStuScheduleController(const QString &name)
    : OrvelController(name)
{
}

OrvelStuScheduleController::~OrvelStuScheduleController() = default;
