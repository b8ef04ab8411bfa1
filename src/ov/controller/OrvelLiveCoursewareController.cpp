#include "controller/OrvelLiveCoursewareController.h"

#include "app/OrvelEvents.h"

OrvelLiveCoursewareController::OrvelLiveCoursewareController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

OrvelLiveCoursewareController::~OrvelLiveCoursewareController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

void OrvelLiveCoursewareController::onDownloadAnimationMaterial(const QString &, const NxAny &)
{
}

void OrvelLiveCoursewareController::onSwitchDownloadLine(const QString &, const NxAny &)
{
}
