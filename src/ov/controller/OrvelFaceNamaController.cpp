#include "controller/OrvelFaceNamaController.h"

OrvelFaceNamaController::OrvelFaceNamaController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
}

OrvelFaceNamaController::~OrvelFaceNamaController() = default;
