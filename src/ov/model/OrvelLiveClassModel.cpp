#include "model/OrvelLiveClassModel.h"

OrvelLiveClassModel::OrvelLiveClassModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelLiveClassModel::~OrvelLiveClassModel() = default;
