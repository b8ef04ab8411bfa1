#pragma once

#include <QMutex>
#include <QString>

#include <initializer_list>
#include <utility>

// A plugin of the program: a library beside the program (or at a path set for programs that run
// from elsewhere, such as tests) whose C entry points are looked up by name. Loaded on first use
// and never unloaded, so what it made stays valid until the program ends. Thread-safe.
class PluginLibrary
{
public:
    using Entry = std::pair<const char *, void (**)()>;

    // what: how log lines name it; versionSymbol: an entry returning the interface version, which
    // must equal version (a stale plugin is refused rather than called).
    PluginLibrary(const char *what, const QString &fileName, const char *versionSymbol, int version);

    void setPath(const QString &path);
    QString path() const;
    bool isLoaded() const;

    // Loads the plugin unless loaded and fills each entry's function pointer. False, with a log
    // line naming the file and the reason (once per path), when it is missing or not the plugin
    // of this version; the entries are then left alone.
    bool load(std::initializer_list<Entry> entries);

    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

private:
    QString pathLocked() const;

    const char *m_what;
    const QString m_fileName;
    const char *m_versionSymbol;
    const int m_version;
    mutable QMutex m_mutex;
    QString m_path; // empty: beside the program
    QString m_failedPath;
    void *m_handle = nullptr; // the loaded QLibrary
};

// The entry's pointer as the loader fills it.
template <typename Fn>
PluginLibrary::Entry pluginEntry(const char *symbol, Fn &fn)
{
    return {symbol, reinterpret_cast<void (**)()>(&fn)};
}
