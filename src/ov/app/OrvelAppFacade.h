#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class IOrvelCtroller;
class IOrvelModel;

// Registry of every controller and model by view identifier. Owns them from start-up to exit.
// Operations that visit all entries go in identifier order, controllers before models.
class OrvelAppFacade
{
public:
    static OrvelAppFacade &instance();

    // Stores the controller under its name and enrols it with the live-message controller, if that
    // one is registered already.
    void registerController(IOrvelCtroller *controller);
    void registerModel(IOrvelModel *model);

    IOrvelCtroller *getController(const QString &name) const;
    IOrvelModel *getModel(const QString &name) const;

    void invalidated();
    void disponse();
    void destroy();
    void connectLiveEngine();
    void disconnectLiveEngine();

    int controllerCount() const { return controllers.size(); }
    int modelCount() const { return models.size(); }
    QStringList controllerNames() const { return controllers.keys(); }
    QStringList modelNames() const { return models.keys(); }
    // Names in the order they were registered, models and controllers apart (for diagnostics).
    const QStringList &modelRegistrationOrder() const { return modelOrder; }
    const QStringList &controllerRegistrationOrder() const { return controllerOrder; }

private:
    OrvelAppFacade() = default;
    ~OrvelAppFacade();
    OrvelAppFacade(const OrvelAppFacade &) = delete;
    OrvelAppFacade &operator=(const OrvelAppFacade &) = delete;

    QMap<QString, IOrvelCtroller *> controllers;
    QMap<QString, IOrvelModel *> models;
    QStringList controllerOrder;
    QStringList modelOrder;
};
