#pragma once

#include "model/OrvelModel.h"

class OrvelStuScheduleModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelStuScheduleModel(const QString &name = QStringLiteral("orvel_stu_schedule"));
    ~OrvelStuScheduleModel() override;
};
