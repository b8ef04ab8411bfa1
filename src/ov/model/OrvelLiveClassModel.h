#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

// The live class's own setting: the playback volume level (1 to 4) kept in the normal settings.
class OrvelLiveClassModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveClassModel(const QString &name = OrvelViewIds::LIVE_CLASS);
    ~OrvelLiveClassModel() override;

    // The stored level; 0 when none is stored.
    int getPlayVolume() const;
    void setPlayVolume(int level);
};
