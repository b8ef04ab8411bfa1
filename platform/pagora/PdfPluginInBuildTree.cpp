// Linked into programs of the build tree that do not run from the program's folder (tests,
// benchmarks): the PDF engine plugin is taken from where the build put it.
#include "PdfPlugin.h"

#include <QCoreApplication>

namespace {
void usePluginOfTheBuild()
{
    PdfPlugin::setPath(QStringLiteral(TARVO_PDF_PLUGIN_BUILD_PATH));
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(usePluginOfTheBuild)
