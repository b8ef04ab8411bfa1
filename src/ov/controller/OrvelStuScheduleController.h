#pragma once

#include "controller/OrvelController.h"

class OrvelStuScheduleController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelStuScheduleController(const QString &name = QStringLiteral("orvel_stu_schedule"));
    ~OrvelStuScheduleController() override;
};
