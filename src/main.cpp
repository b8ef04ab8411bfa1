#include "app/OrvelApp.h"
#include "app/OrvelScreenScale.h"
#include "app/OrvelStartup.h"

#include "QtSingleApplication.h"

// The whole run of the application object; it, and the single-instance guard with it, is gone
// when this returns.
static int runApplication(int &argc, char *argv[])
{
    QtSingleApplication app(QStringLiteral("tarvo"), argc, argv);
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
    OrvelStartup::setApplicationAttributes();
    applyScreenScaleFactors();

    const int result = runApplication(argc, argv);
    // After an optional update the launcher starts the version just made current.
    if (!OrvelStartup::startRequestedLauncher())
        return 1;
    return result;
}
