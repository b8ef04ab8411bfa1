#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

class NxAny;

class OrvelLiveVoiceController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveVoiceController(const QString &name = OrvelViewIds::LIVE_VOICE);
    ~OrvelLiveVoiceController() override;

private:
    void onSwitchEngine(const QString &event, const NxAny &data);
};
