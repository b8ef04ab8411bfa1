#include "model/OrvelTeaScheduleModel.h"

OrvelTeaScheduleModel::OrvelTeaScheduleModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelTeaScheduleModel::~OrvelTeaScheduleModel() = default;
