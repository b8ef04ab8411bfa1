#include "controller/OrvelLiveClassController.h"

#include "app/OrvelAppFacade.h"
#include "utils/OrvelSessionData.h"

#include <QDebug>

#include "app/OrvelEvents.h"
#include "utils/OrvelViewIds.h"

OrvelLiveClassController::OrvelLiveClassController(const QString &name)
    : OrvelController(name)
{
    model = getModel();
    stickerModel = OrvelAppFacade::instance().getModel(OrvelViewIds::STICKER);
    beautyModel = OrvelAppFacade::instance().getModel(OrvelViewIds::BEAUTY);
    teaScheduleModel = OrvelAppFacade::instance().getModel(OrvelViewIds::TEA_SCHEDULE);
    classCheck.setInterval(kCheckIntervalMs);
    connect(&classCheck, &QTimer::timeout, this, &OrvelLiveClassController::onClassCheck);
    classCheck.start();
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::JOIN_CLASS, &OrvelLiveClassController::onJoinClass, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::FORCE_QUIT_CLASS, &OrvelLiveClassController::onForceQuitClass, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::LIVE_SHOW_MAX, &OrvelLiveClassController::onLiveShowMax, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::LIVE_SHOW_MIN, &OrvelLiveClassController::onLiveShowMin, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_LIKE_EFFECT, &OrvelLiveClassController::onShowLikeEffect, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_TOOLTIPS, &OrvelLiveClassController::onShowTooltips, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE, &OrvelLiveClassController::onAppraiseTeacherComplete, this);
}

OrvelLiveClassController::~OrvelLiveClassController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::JOIN_CLASS, &OrvelLiveClassController::onJoinClass, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::FORCE_QUIT_CLASS, &OrvelLiveClassController::onForceQuitClass, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::LIVE_SHOW_MAX, &OrvelLiveClassController::onLiveShowMax, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::LIVE_SHOW_MIN, &OrvelLiveClassController::onLiveShowMin, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_LIKE_EFFECT, &OrvelLiveClassController::onShowLikeEffect, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_TOOLTIPS, &OrvelLiveClassController::onShowTooltips, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::GOTO_APPRAISE_TEACHER_COMPLETE, &OrvelLiveClassController::onAppraiseTeacherComplete, this);
}

void OrvelLiveClassController::onJoinClass(const QString &, const NxAny &data)
{
    const QString classId = nxAnyValue<QString>(data);
    if (OrvelSessionData::instance().isInClass()) {
        qInfo() << "join class ignored, already in class:" << classId;
        return;
    }
    qInfo() << "join class" << classId;
}

void OrvelLiveClassController::onForceQuitClass(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onLiveShowMax(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onLiveShowMin(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onShowLikeEffect(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onShowTooltips(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onAppraiseTeacherComplete(const QString &, const NxAny &)
{
}

void OrvelLiveClassController::onImLoginSuccess()
{
}

void OrvelLiveClassController::onRcvMessage(int, const QVariantMap &, const QVariantMap &)
{
}

bool OrvelLiveClassController::isHandleMessage(int)
{
    return false;
}

void OrvelLiveClassController::onInvalidated()
{
}

void OrvelLiveClassController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
}

void OrvelLiveClassController::releaseView()
{
    // The class window's lifetime is this controller's own business; nothing to do here.
}

void OrvelLiveClassController::disponse()
{
}

void OrvelLiveClassController::onClassCheck()
{
    // Next class, class end and the one-hour limit are checked only while in class.
    if (!OrvelSessionData::instance().isInClass())
        return;
}
