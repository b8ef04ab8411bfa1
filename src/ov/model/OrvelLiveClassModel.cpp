/*
 * Holds no copy of the volume level: both methods go straight to the settings under one key, and
 * the level is not range-checked here.
 */
#include "model/OrvelLiveClassModel.h"

#include "utils/OrvelIniValue.h"

namespace {
const QString kPlayVolumeKey = QStringLiteral("app/playVolume");
}

OrvelLiveClassModel::OrvelLiveClassModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelLiveClassModel::~OrvelLiveClassModel() = default;

int OrvelLiveClassModel::getPlayVolume() const
{
    return OrvelIniValue::getNormalValue(kPlayVolumeKey).toInt();
}

void OrvelLiveClassModel::setPlayVolume(int level)
{
    OrvelIniValue::setNormalValue(kPlayVolumeKey, level);
}
