#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

class OrvelLiveClassModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveClassModel(const QString &name = OrvelViewIds::LIVE_CLASS);
    ~OrvelLiveClassModel() override;
};
