/*
 * Supplies neutral defaults, so that a feature controller overrides only what it needs: the
 * notification and engine hooks do nothing, and no message type is accepted. The model and the
 * sending controller are looked up through OrvelAppFacade on each call instead of being stored
 * here.
 */
#include "controller/OrvelController.h"

#include "app/OrvelAppFacade.h"
#include "utils/OrvelViewIds.h"

#include <QDebug>

OrvelController::OrvelController(const QString &name)
    : QObject(nullptr)
    , name(name)
{
}

OrvelController::~OrvelController() = default;

void OrvelController::onImLoginSuccess()
{
}

void OrvelController::onRcvMessage(int, const QVariantMap &, const QVariantMap &)
{
}

QString OrvelController::sendMessage(int type, const QVariantMap &data, const QString &to)
{
    IOrvelCtroller *messenger = OrvelAppFacade::instance().getController(OrvelViewIds::LIVE_MESSAGE);
    // If the live-message controller itself ended up in this default, forwarding would call it
    // again without end; it gets an empty uuid instead.
    if (!messenger || messenger == this)
        return QString();
    return messenger->sendMessage(type, data, to);
}

bool OrvelController::isHandleMessage(int)
{
    return false;
}

const QString &OrvelController::getName() const
{
    return name;
}

IOrvelModel *OrvelController::getModel()
{
    return OrvelAppFacade::instance().getModel(name);
}

void OrvelController::onInvalidated()
{
}

void OrvelController::setupView(IOrvelView *v)
{
    view = v;
}

void OrvelController::releaseView()
{
    view = nullptr;
}

void OrvelController::disponse()
{
}

void OrvelController::destroy()
{
    qInfo() << name << "deleted";
    // The object must have been made with new, and the caller's pointer is dangling once this
    // returns.
    delete this;
}

void OrvelController::connectLiveEngine()
{
}

void OrvelController::disconnectLiveEngine()
{
}
