#include "model/OrvelMaterialBaseInfo.h"

void OrvelMaterialBaseInfo::registerMetaTypes()
{
    qRegisterMetaType<OrvelMaterialType>("OrvelMaterialType");
    qRegisterMetaType<OrvelDownloadStatus>("OrvelDownloadStatus");
    qRegisterMetaType<OrvelMaterialBaseInfo>("OrvelMaterialBaseInfo");
}
