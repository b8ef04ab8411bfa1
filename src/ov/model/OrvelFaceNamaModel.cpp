#include "model/OrvelFaceNamaModel.h"

OrvelFaceNamaModel::OrvelFaceNamaModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelFaceNamaModel::~OrvelFaceNamaModel() = default;
