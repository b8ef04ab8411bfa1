#pragma once

#include "controller/OrvelController.h"

class OrvelLoginController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLoginController(const QString &name = QStringLiteral("orvel_login"));
    ~OrvelLoginController() override;
};
