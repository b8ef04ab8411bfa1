#pragma once

#include "model/OrvelModel.h"

class OrvelLoginModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLoginModel(const QString &name = QStringLiteral("orvel_login"));
    ~OrvelLoginModel() override;
};
