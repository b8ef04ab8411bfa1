#include "model/OrvelSettingModel.h"

OrvelSettingModel::OrvelSettingModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelSettingModel::~OrvelSettingModel() = default;
