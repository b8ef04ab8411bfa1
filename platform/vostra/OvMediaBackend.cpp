/*
 * Gives the program its one media backend. The first get() loads the plugin and calls its entry
 * point; later calls return the pointer kept in an atomic.
 */
#include "OvMediaBackend.h"

#include "IOvMediaBackend.h"
#include "PluginLibrary.h"

#include <atomic>

namespace {
PluginLibrary &plugin()
{
    static PluginLibrary library("vostra: media (no sound devices, cameras or videos without it)",
                                 QStringLiteral("libtarvo_media.so"), OV_MEDIA_INTERFACE_VERSION_SYMBOL,
                                 OV_MEDIA_PLUGIN_INTERFACE_VERSION);
    return library;
}
} // namespace

IOvMediaBackend *OvMediaBackend::get()
{
    static std::atomic<IOvMediaBackend *> loaded{nullptr};
    if (IOvMediaBackend *backend = loaded.load())
        return backend;
    OvMediaBackendFn backend = nullptr;
    if (!plugin().load({pluginEntry(OV_MEDIA_BACKEND_SYMBOL, backend)}))
        return nullptr;
    // Two threads may both get here on first use. The entry point returns the same static object
    // each time, so storing it twice changes nothing.
    loaded = backend();
    return loaded.load();
}

void OvMediaBackend::setPluginPath(const QString &path)
{
    plugin().setPath(path);
}

QString OvMediaBackend::pluginPath()
{
    return plugin().path();
}

bool OvMediaBackend::isPluginLoaded()
{
    return plugin().isLoaded();
}
