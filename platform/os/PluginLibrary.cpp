/*
 * Finds a plugin file, checks its interface version and hands out its entry points in one
 * transaction: the handle and the callers' pointers change only after every requested symbol
 * resolves. One mutex guards the path, the failed path and the handle.
 */
#include "PluginLibrary.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutexLocker>
#include <QtDebug>

#include <memory>
#include <vector>

PluginLibrary::PluginLibrary(const char *what, const QString &fileName, const char *versionSymbol, int version)
    : m_what(what)
    , m_fileName(fileName)
    , m_versionSymbol(versionSymbol)
    , m_version(version)
{
}

void PluginLibrary::setPath(const QString &path)
{
    // Once a plugin is loaded, a new path changes what path() reports but not the library in use.
    QMutexLocker lock(&m_mutex);
    m_path = path;
}

QString PluginLibrary::path() const
{
    QMutexLocker lock(&m_mutex);
    return pathLocked();
}

QString PluginLibrary::pathLocked() const
{
    // The caller must hold m_mutex, which is not recursive.
    return m_path.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + m_fileName : m_path;
}

bool PluginLibrary::isLoaded() const
{
    QMutexLocker lock(&m_mutex);
    return m_handle != nullptr;
}

bool PluginLibrary::load(std::initializer_list<Entry> entries)
{
    QMutexLocker lock(&m_mutex);
    auto *library = static_cast<QLibrary *>(m_handle);
    std::unique_ptr<QLibrary> candidate;
    if (!library) {
        const QString file = pathLocked();
        if (file == m_failedPath)
            return false;
        // Recorded before the attempt, so every early return below leaves it set and later calls
        // for this path fail at once. Setting a different path allows another try.
        m_failedPath = file;
        candidate = std::make_unique<QLibrary>(file);
        candidate->setLoadHints(QLibrary::PreventUnloadHint);
        if (!candidate->load()) {
            qWarning().noquote() << m_what << "plugin not loaded:" << file << candidate->errorString();
            return false;
        }
        using VersionFn = int (*)();
        const auto version = reinterpret_cast<VersionFn>(candidate->resolve(m_versionSymbol));
        if (!version || version() != m_version) {
            qWarning().noquote() << m_what << "plugin not usable:" << file << "is not the plugin of this version";
            return false;
        }
        library = candidate.get();
    }
    // Collected apart from the entries, so a missing symbol leaves the callers' pointers
    // untouched.
    std::vector<QFunctionPointer> found;
    for (const Entry &entry : entries) {
        found.push_back(library->resolve(entry.first));
        if (!found.back()) {
            qWarning().noquote() << m_what << "plugin not usable:" << library->fileName() << "lacks" << entry.first;
            return false;
        }
    }
    if (candidate) {
        m_handle = candidate.release();
        m_failedPath.clear();
    }
    size_t i = 0;
    // Both loops walk the list in the same order, so index i matches its entry.
    for (const Entry &entry : entries)
        *entry.second = found[i++];
    return true;
}
