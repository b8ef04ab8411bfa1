#pragma once

#include "controller/OrvelController.h"

class OrvelFaceNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaController(const QString &name = QStringLiteral("orvel_beauty"));
    ~OrvelFaceNamaController() override;

private:
    IOrvelModel *model = nullptr;
};
