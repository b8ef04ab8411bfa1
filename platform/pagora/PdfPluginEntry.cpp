// The entry points of libtarvo_pdf.so. Everything else in the plugin is hidden, so its own
// GetPdfInstance never meets the loader's of the same name.
#include "PdfPluginEntry.h"

#include "pagora.h"

#define PAGORA_EXPORT extern "C" __attribute__((visibility("default")))

PAGORA_EXPORT int pagoraInterfaceVersion()
{
    return PAGORA_PLUGIN_INTERFACE_VERSION;
}

PAGORA_EXPORT IPdfInstance *pagoraCreatePdfInstance()
{
    return GetPdfInstance();
}

PAGORA_EXPORT void pagoraDestroyPdfInstance(IPdfInstance *instance)
{
    DestoryPdfInstance(instance);
}
