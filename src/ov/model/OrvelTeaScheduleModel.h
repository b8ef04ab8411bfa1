#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

class OrvelTeaScheduleModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelTeaScheduleModel(const QString &name = OrvelViewIds::TEA_SCHEDULE);
    ~OrvelTeaScheduleModel() override;
};
