// libtarvo_media.so: the media backend on QtMultimedia. Only the entry points are seen from outside.
#include "OvQtMediaBackend.h"

#define OV_MEDIA_EXPORT extern "C" __attribute__((visibility("default")))

OV_MEDIA_EXPORT int vostraMediaInterfaceVersion()
{
    return OV_MEDIA_PLUGIN_INTERFACE_VERSION;
}

OV_MEDIA_EXPORT IOvMediaBackend *vostraMediaBackend()
{
    // Holds nothing of its own: what it opens belongs to the callers.
    static OvQtMediaBackend backend;
    return &backend;
}
