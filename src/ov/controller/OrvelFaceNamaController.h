#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelFaceNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaController(const QString &name = OrvelViewIds::BEAUTY);
    ~OrvelFaceNamaController() override;

private:
    IOrvelModel *model = nullptr;
};
