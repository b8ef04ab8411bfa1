#include "app/OrvelApp.h"
#include "app/OrvelScreenScale.h"
#include "app/OrvelStartup.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"

#include "QtSingleApplication.h"

// Each edition's program is this entry compiled with its role (the teacher edition: 0).
#ifndef TARVO_EDITION_ROLE
#define TARVO_EDITION_ROLE OrvelRole::STUDENT
#endif

// The whole run of the application object; it, and the single-instance guard with it, is gone
// when this returns.
static int runApplication(const QString &edition, int &argc, char *argv[])
{
    QtSingleApplication app(edition, argc, argv);
    QCoreApplication::setApplicationName(edition);
    OrvelStartup::setApplicationFont();
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("raise_window_noop"), 5000);
        return 0;
    }

    OrvelApp orvelApp;
    OrvelStartup::start(orvelApp);
    return app.exec();
}

int main(int argc, char *argv[])
{
    // Once, before the application object: the role decides the names below and can never change.
    OrvelStartup::setAllocatorOptions();
    OrvelHelper::fixEditionRole(TARVO_EDITION_ROLE);
    const QString edition = OrvelHelper::getEditionName();
    QCoreApplication::setApplicationName(edition);

    OrvelStartup::setApplicationAttributes();
    applyScreenScaleFactors();

    const int result = runApplication(edition, argc, argv);
    // After an optional update the launcher starts the version just made current.
    if (!OrvelStartup::startRequestedLauncher())
        return 1;
    return result;
}
