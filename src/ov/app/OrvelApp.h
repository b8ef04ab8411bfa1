#pragma once

#include <memory>

class OrvelAppFacade;
class OrvelViewManager;

// The application object: builds every model and controller once (models first, then controllers,
// the live-message controller first of them) and tears them down in order at exit.
class OrvelApp
{
public:
    OrvelApp();
    virtual ~OrvelApp();

    void registerModels();
    void registerControllers();

    OrvelViewManager *viewManager() const { return m_viewManager.get(); }

private:
    OrvelAppFacade *m_facade;
    std::unique_ptr<OrvelViewManager> m_viewManager;
};
