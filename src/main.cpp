#include "app/OrvelApp.h"
#include "app/OrvelScreenScale.h"
#include "app/OrvelStartup.h"

#include "QtSingleApplication.h"

int main(int argc, char *argv[])
{
    OrvelStartup::setApplicationAttributes();
    applyScreenScaleFactors();

    QtSingleApplication app(QStringLiteral("tarvo"), argc, argv);
    OrvelStartup::setApplicationFont();
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("raise_window_noop"), 5000);
        return 0;
    }

    int result = 0;
    {
        OrvelApp orvelApp;
        OrvelStartup::start(orvelApp);
        result = app.exec();
    }
    return result;
}
