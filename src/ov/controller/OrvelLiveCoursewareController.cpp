#include "controller/OrvelLiveCoursewareController.h"

#include "NxAnyContent.h"
#include "NxEventDispatcher.h"
#include "app/OrvelEvents.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

OrvelLiveCoursewareController::OrvelLiveCoursewareController(const QString &name)
    : OrvelController(name)
{
    model = dynamic_cast<OrvelLiveCoursewareModel *>(getModel());
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

OrvelLiveCoursewareController::~OrvelLiveCoursewareController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, &OrvelLiveCoursewareController::onDownloadAnimationMaterial, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelLiveCoursewareController::onSwitchDownloadLine, this);
}

void OrvelLiveCoursewareController::onDownloadAnimationMaterial(const QString &, const NxAny &data)
{
    loadMaterial(nxAnyValue<OrvelMaterialBaseInfo>(data), true);
}

void OrvelLiveCoursewareController::onSwitchDownloadLine(const QString &, const NxAny &data)
{
    switchDownloadLine(nxAnyValue<bool>(data));
}

void OrvelLiveCoursewareController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
    widget = dynamic_cast<OrvelLiveCoursewareWidget *>(view);
}

void OrvelLiveCoursewareController::releaseView()
{
    OrvelController::releaseView();
    OrvelSessionData::instance().setMainDownloadLine(true);
    backupTried = false;
    widget = nullptr;
    quitAllDownloads();
}

void OrvelLiveCoursewareController::disponse()
{
}

bool OrvelLiveCoursewareController::isHandleMessage(int)
{
    return false;
}

void OrvelLiveCoursewareController::onRcvMessage(int, const QVariantMap &, const QVariantMap &)
{
}

void OrvelLiveCoursewareController::sendPaintShape(OrvelPaintShape) {}
void OrvelLiveCoursewareController::sendPaintLine(const OrvelPaintShape &) {}
void OrvelLiveCoursewareController::sendPaintText(const OrvelPaintShape &) {}
void OrvelLiveCoursewareController::cancelPagePaint() {}
void OrvelLiveCoursewareController::clearPagePaint() {}
void OrvelLiveCoursewareController::onCoursewarePageChange(int) {}
void OrvelLiveCoursewareController::sendPaintMask(const OrvelMaskData &, int) {}
void OrvelLiveCoursewareController::sendCountDownStart(int) {}
void OrvelLiveCoursewareController::sendCountDownStop() {}
void OrvelLiveCoursewareController::sendMaterialType(bool) {}
void OrvelLiveCoursewareController::onWebTrigger(const QString &, int) {}
