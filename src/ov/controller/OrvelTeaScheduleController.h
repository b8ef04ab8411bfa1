#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelTeaScheduleController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelTeaScheduleController(const QString &name = OrvelViewIds::TEA_SCHEDULE);
    ~OrvelTeaScheduleController() override;
};
