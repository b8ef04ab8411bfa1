#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

class OrvelSettingModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelSettingModel(const QString &name = OrvelViewIds::SETTING);
    ~OrvelSettingModel() override;
};
