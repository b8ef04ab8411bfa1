#pragma once

#include "controller/OrvelController.h"

class OrvelSettingController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelSettingController(const QString &name = QStringLiteral("orvel_setting"));
    ~OrvelSettingController() override;
};
