#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelStickerNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaController(const QString &name = OrvelViewIds::STICKER);
    ~OrvelStickerNamaController() override;

private:
    IOrvelModel *model = nullptr;
};
