#pragma once

#include "model/OrvelModel.h"

class OrvelSettingModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelSettingModel(const QString &name = QStringLiteral("orvel_setting"));
    ~OrvelSettingModel() override;
};
