#include "controller/OrvelStickerNamaController.h"

OrvelStickerNamaController::OrvelStickerNamaController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
}

OrvelStickerNamaController::~OrvelStickerNamaController()
{
}
