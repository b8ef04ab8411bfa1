/*
 * A named model without state of its own; name and lifetime come from OrvelModel.
 */
#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

class OrvelLiveVideoModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveVideoModel(const QString &name = OrvelViewIds::LIVE_VIDEO);
    ~OrvelLiveVideoModel() override;
};
