// The program's own start sequence (as main() runs it), reporting once the event loop runs.
#include "ReadyReport.h"

#include "app/OrvelApp.h"
#include "app/OrvelScreenScale.h"
#include "app/OrvelStartup.h"

#include "QtSingleApplication.h"

int main(int argc, char *argv[])
{
    OrvelStartup::setAllocatorOptions();
    OrvelStartup::setApplicationAttributes();
    if (!OrvelScreenScale::userScaleSet())
        applyScreenScaleFactors();
    QtSingleApplication app(QStringLiteral("tarvo-bench"), argc, argv);
    OrvelStartup::setApplicationFont();
    if (app.isRunning())
        return 1;
    int result = 0;
    {
        OrvelApp orvelApp;
        OrvelStartup::start(orvelApp);
        reportWhenLoopRuns();
        result = app.exec();
    }
    return result;
}
