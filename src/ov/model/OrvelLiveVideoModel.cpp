/*
 * Passes the name to the base model and adds nothing else.
 */
#include "model/OrvelLiveVideoModel.h"

OrvelLiveVideoModel::OrvelLiveVideoModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelLiveVideoModel::~OrvelLiveVideoModel() = default;
