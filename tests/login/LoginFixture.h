#pragma once

// Shared set-up of the sign-in tests: the stand-in service as the program's server, the real
// sign-in model and controller registered with the app facade, and a recorder of bus events.
#include "DeployStandIn.h"
#include "EventRecorder.h"
#include "FakeKeyStore.h"
#include "StandInService.h"

#include "NxEventDispatcher.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelLoginController.h"
#include "model/OrvelLoginModel.h"
#include "utils/OrvelViewIds.h"

// Records the events a sign-in sends, in order, with text payloads.
class SignInEvents : public EventRecorder
{
public:
    SignInEvents()
        : EventRecorder({OrvelEvents::CHANGE_VIEW_EVENT, OrvelEvents::HTTP_LOGIN_COMPLETE, OrvelEvents::APP_QUIT_EVENT})
    {
    }
};

namespace LoginFixture {

// The secret store of the registered sign-in model.
inline std::shared_ptr<FakeKeyStore> &keyStore()
{
    static std::shared_ptr<FakeKeyStore> store = std::make_shared<FakeKeyStore>();
    return store;
}

// Registers the sign-in model and controller once per test program (the facade lives for the run).
inline OrvelLoginController *controller()
{
    auto &facade = OrvelAppFacade::instance();
    if (!facade.getModel(OrvelViewIds::LOGIN)) {
        OrvelLoginModel::setKeyStoreForTesting(keyStore());
        facade.registerModel(new OrvelLoginModel(OrvelViewIds::LOGIN));
        facade.registerController(new OrvelLoginController(OrvelViewIds::LOGIN));
    }
    return dynamic_cast<OrvelLoginController *>(facade.getController(OrvelViewIds::LOGIN));
}

inline OrvelLoginModel *model()
{
    controller();
    return dynamic_cast<OrvelLoginModel *>(OrvelAppFacade::instance().getModel(OrvelViewIds::LOGIN));
}

inline OrvelLoginInfo form(const QString &user, const QString &password, int remember = 0, int autoLogin = 0)
{
    OrvelLoginInfo info;
    info.username = user;
    info.password = password;
    info.shouldRememberPassword = remember;
    info.shouldAutoLogin = autoLogin;
    return info;
}

// Frees what controller() registered (call from cleanupTestCase): the facade would otherwise keep
// the sign-in objects, and the sanitizer build counts them as leaks.
inline void release()
{
    OrvelAppFacade::instance().destroy();
}

} // namespace LoginFixture
