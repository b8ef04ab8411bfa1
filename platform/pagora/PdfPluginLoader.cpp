// GetPdfInstance and DestoryPdfInstance of the program: the engine is made by the plugin, loaded
// on first use.
#include "PdfPlugin.h"
#include "PdfPluginEntry.h"
#include "PluginLibrary.h"
#include "pagora.h"

namespace {

PluginLibrary &plugin()
{
    static PluginLibrary library("PDF engine", PdfPlugin::fileName(), PAGORA_INTERFACE_VERSION_SYMBOL,
                                 PAGORA_PLUGIN_INTERFACE_VERSION);
    return library;
}

} // namespace

namespace PdfPlugin {

QString fileName()
{
    return QStringLiteral("libtarvo_pdf.so");
}

void setPath(const QString &path)
{
    plugin().setPath(path);
}

QString path()
{
    return plugin().path();
}

bool isLoaded()
{
    return plugin().isLoaded();
}

} // namespace PdfPlugin

IPdfInstance *GetPdfInstance()
{
    PagoraCreateFn create = nullptr;
    return plugin().load({pluginEntry(PAGORA_CREATE_SYMBOL, create)}) ? create() : nullptr;
}

void DestoryPdfInstance(IPdfInstance *instance)
{
    // An instance exists only when the plugin is loaded, and it is never unloaded.
    PagoraDestroyFn destroy = nullptr;
    if (instance && plugin().load({pluginEntry(PAGORA_DESTROY_SYMBOL, destroy)}))
        destroy(instance);
}
