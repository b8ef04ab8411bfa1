#pragma once

#include "controller/OrvelController.h"

class OrvelStickerNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaController(const QString &name = QStringLiteral("orvel_sticker"));
    ~OrvelStickerNamaController() override;

private:
    IOrvelModel *model = nullptr;
};
