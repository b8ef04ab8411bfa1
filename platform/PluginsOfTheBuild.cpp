// Linked into programs of the build tree that do not run from the program's folder (tests,
// benchmarks): the plugins are taken from where the build put them.
#include "KeychainKeyStore.h"
#include "OvFrameEffects.h"
#include "OvMediaBackend.h"
#include "PdfPlugin.h"

#include <QCoreApplication>

namespace {
void usePluginsOfTheBuild()
{
    PdfPlugin::setPath(QStringLiteral(TARVO_PDF_PLUGIN));
    OvFrameEffects::setPluginPath(QStringLiteral(TARVO_EFFECTS_PLUGIN));
    KeychainKeyStore::setPluginPath(QStringLiteral(TARVO_KEYCHAIN_PLUGIN));
    OvMediaBackend::setPluginPath(QStringLiteral(TARVO_MEDIA_PLUGIN));
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(usePluginsOfTheBuild)
