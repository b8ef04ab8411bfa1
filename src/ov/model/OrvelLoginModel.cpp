#include "model/OrvelLoginModel.h"

OrvelLoginModel::OrvelLoginModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelLoginModel::~OrvelLoginModel() = default;
