/*
 * Keeps raw pointers to controllers and models in two maps keyed by name and passes lifecycle
 * calls on to them. Registration fills a map and a parallel list of names; the broadcasts walk the
 * maps, so they follow name order and not registration order. destroy() has to run before the
 * process ends, because the facade's own destructor frees no entry.
 */
#include "app/OrvelAppFacade.h"

#include "controller/IOrvelCtroller.h"
#include "controller/OrvelLiveMessageController.h"
#include "model/IOrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <QDebug>

OrvelAppFacade &OrvelAppFacade::instance()
{
    static OrvelAppFacade facade;
    return facade;
}

OrvelAppFacade::~OrvelAppFacade() = default;

void OrvelAppFacade::registerController(IOrvelCtroller *controller)
{
    if (!controller)
        return;
    // Names have to be unique among controllers: a repeated one replaces the earlier pointer
    // without freeing it, and is listed twice in the registration order.
    controllers.insert(controller->getName(), controller);
    controllerOrder.append(controller->getName());
    auto it = controllers.constFind(OrvelViewIds::LIVE_MESSAGE);
    if (it != controllers.constEnd()) {
        if (auto *messenger = dynamic_cast<OrvelLiveMessageController *>(it.value()))
            messenger->addMessageHandler(controller);
    }
}

void OrvelAppFacade::registerModel(IOrvelModel *model)
{
    if (!model)
        return;
    models.insert(model->getName(), model);
    modelOrder.append(model->getName());
}

IOrvelCtroller *OrvelAppFacade::getController(const QString &name) const
{
    return controllers.value(name, nullptr);
}

IOrvelModel *OrvelAppFacade::getModel(const QString &name) const
{
    return models.value(name, nullptr);
}

void OrvelAppFacade::invalidated()
{
    qInfo() << "controlers init";
    for (IOrvelCtroller *c : qAsConst(controllers))
        c->onInvalidated();
}

// Entries stay registered afterwards, and destroy() calls disponse on them again, so an entry's
// disponse must bear being repeated.
void OrvelAppFacade::disponse()
{
    qInfo() << "controllers disponse";
    for (IOrvelCtroller *c : qAsConst(controllers))
        c->disponse();
    for (IOrvelModel *m : qAsConst(models))
        m->disponse();
}

void OrvelAppFacade::destroy()
{
    qInfo() << "destroy controllers !";
    // Take the maps first: while objects free themselves, lookups must not reach freed ones.
    const QMap<QString, IOrvelCtroller *> ctrls = controllers;
    // Walking the copy keeps the iterator valid while entries leave the live map. An entry can
    // still be looked up during its disponse but not during its destroy, and the models stay
    // reachable until the controllers are done.
    for (auto it = ctrls.cbegin(); it != ctrls.cend(); ++it) {
        it.value()->disponse();
        controllers.remove(it.key());
        it.value()->destroy();
    }
    const QMap<QString, IOrvelModel *> mdls = models;
    for (auto it = mdls.cbegin(); it != mdls.cend(); ++it) {
        it.value()->disponse();
        models.remove(it.key());
        it.value()->destroy();
    }
    controllers.clear();
    models.clear();
    controllerOrder.clear();
    modelOrder.clear();
}

void OrvelAppFacade::connectLiveEngine()
{
    for (IOrvelCtroller *c : qAsConst(controllers))
        c->connectLiveEngine();
}

void OrvelAppFacade::disconnectLiveEngine()
{
    for (IOrvelCtroller *c : qAsConst(controllers))
        c->disconnectLiveEngine();
}
