#pragma once

#include "controller/OrvelController.h"

class NxAny;

class OrvelLiveVoiceController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveVoiceController(const QString &name = QStringLiteral("orvel_live_voice"));
    ~OrvelLiveVoiceController() override;

private:
    void onSwitchEngine(const QString &event, const NxAny &data);
};
