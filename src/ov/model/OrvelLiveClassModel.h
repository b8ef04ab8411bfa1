#pragma once

#include "model/OrvelModel.h"

class OrvelLiveClassModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveClassModel(const QString &name = QStringLiteral("orvel_live_class"));
    ~OrvelLiveClassModel() override;
};
