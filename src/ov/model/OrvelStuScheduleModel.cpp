#include "model/OrvelStuScheduleModel.h"

OrvelStuScheduleModel::OrvelStuScheduleModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelStuScheduleModel::~OrvelStuScheduleModel() = default;
