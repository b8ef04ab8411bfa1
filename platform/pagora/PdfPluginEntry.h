#pragma once

class IPdfInstance;

// The plugin's entry points, looked up by name by the loader. The interface version changes
// whenever IPdfInstance or PdfBitmap change, so a stale plugin is refused rather than called.
#define PAGORA_PLUGIN_INTERFACE_VERSION 1

extern "C" {
typedef int (*PagoraInterfaceVersionFn)();
typedef IPdfInstance *(*PagoraCreateFn)();
typedef void (*PagoraDestroyFn)(IPdfInstance *);
}

#define PAGORA_INTERFACE_VERSION_SYMBOL "pagoraInterfaceVersion"
#define PAGORA_CREATE_SYMBOL "pagoraCreatePdfInstance"
#define PAGORA_DESTROY_SYMBOL "pagoraDestroyPdfInstance"
