#include "controller/OrvelMaterialVideoController.h"

#include "app/OrvelEvents.h"

OrvelMaterialVideoController::OrvelMaterialVideoController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::VIDEO_CONTROL, &OrvelMaterialVideoController::onVideoControl, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelMaterialVideoController::onSwitchDownloadLine, this);
}

OrvelMaterialVideoController::~OrvelMaterialVideoController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::VIDEO_CONTROL, &OrvelMaterialVideoController::onVideoControl, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelMaterialVideoController::onSwitchDownloadLine, this);
}

void OrvelMaterialVideoController::onVideoControl(const QString &, const NxAny &)
{
}

void OrvelMaterialVideoController::onSwitchDownloadLine(const QString &, const NxAny &)
{
}
