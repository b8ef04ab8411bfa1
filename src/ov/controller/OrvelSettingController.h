#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class OrvelSettingController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelSettingController(const QString &name = OrvelViewIds::SETTING);
    ~OrvelSettingController() override;
};
