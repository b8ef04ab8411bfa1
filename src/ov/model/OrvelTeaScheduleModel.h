#pragma once

#include "model/OrvelModel.h"

class OrvelTeaScheduleModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelTeaScheduleModel(const QString &name = QStringLiteral("orvel_tea_schedule"));
    ~OrvelTeaScheduleModel() override;
};
