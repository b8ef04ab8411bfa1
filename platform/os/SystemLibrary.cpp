/*
 * Loads a versioned system library and fills the callers' function pointers only when every symbol
 * is found.
 */
#include "SystemLibrary.h"

#include <QLibrary>
#include <QtDebug>

#include <vector>

bool SystemLibrary::load(const char *what, const char *name, int soVersion,
                         std::initializer_list<PluginLibrary::Entry> entries)
{
    QLibrary library(QString::fromLatin1(name), soVersion);
    // The resolved pointers outlive this local QLibrary, so the library must stay mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qWarning().noquote() << what << "library not loaded:" << library.errorString();
        return false;
    }
    // Held here first, so a missing symbol leaves all entries as they were.
    std::vector<QFunctionPointer> found;
    for (const PluginLibrary::Entry &entry : entries) {
        found.push_back(library.resolve(entry.first));
        if (!found.back()) {
            qWarning().noquote() << what << "library not usable:" << library.fileName() << "lacks" << entry.first;
            return false;
        }
    }
    size_t i = 0;
    for (const PluginLibrary::Entry &entry : entries)
        *entry.second = found[i++];
    return true;
}
