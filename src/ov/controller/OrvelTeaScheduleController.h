#pragma once

#include "controller/OrvelController.h"

class OrvelTeaScheduleController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelTeaScheduleController(const QString &name = QStringLiteral("orvel_tea_schedule"));
    ~OrvelTeaScheduleController() override;
};
