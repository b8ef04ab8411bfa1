#pragma once

#include <QString>

class IOvMediaBackend;

// The media plugin (libtarvo_media.so, see IOvMediaBackend.h): loaded with the first use of a
// device, a sound, a camera or the class-video player, and kept until the program ends.
// Thread-safe.
class OvMediaBackend
{
public:
    // The backend, loading the plugin first; null (logged once) when it is missing or stale:
    // device lists are then empty and devices, sounds and videos fail through their usual paths.
    static IOvMediaBackend *get();

    // The plugin's file: beside the program unless set (programs that run from other folders, such
    // as tests, name it). A change once the plugin is loaded has no effect.
    static void setPluginPath(const QString &path);
    static QString pluginPath();
    static bool isPluginLoaded();
};
