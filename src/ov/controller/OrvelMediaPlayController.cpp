#include "controller/OrvelMediaPlayController.h"

#include "app/OrvelEvents.h"

OrvelMediaPlayController::OrvelMediaPlayController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_MEDIA, &OrvelMediaPlayController::onShowMedia, this);
}

OrvelMediaPlayController::~OrvelMediaPlayController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_MEDIA, &OrvelMediaPlayController::onShowMedia, this);
}

void OrvelMediaPlayController::onShowMedia(const QString &, const NxAny &)
{
}
