#include "model/OrvelLiveCoursewareModel.h"

OrvelLiveCoursewareModel::OrvelLiveCoursewareModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelLiveCoursewareModel::~OrvelLiveCoursewareModel() = default;
