/*
 * Hands the name to the base; the starting values stand in the class.
 */
#include "model/OrvelStickerNamaModel.h"

OrvelStickerNamaModel::OrvelStickerNamaModel(const QString &name)
    : OrvelModel(name)
{
}

OrvelStickerNamaModel::~OrvelStickerNamaModel() = default;
