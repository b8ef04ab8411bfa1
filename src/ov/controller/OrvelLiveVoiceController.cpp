#include "controller/OrvelLiveVoiceController.h"

#include "app/OrvelEvents.h"

OrvelLiveVoiceController::OrvelLiveVoiceController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVoiceController::onSwitchEngine, this);
}

OrvelLiveVoiceController::~OrvelLiveVoiceController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVoiceController::onSwitchEngine, this);
}

void OrvelLiveVoiceController::onSwitchEngine(const QString &, const NxAny &)
{
}
