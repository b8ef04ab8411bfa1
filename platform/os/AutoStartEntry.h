#pragma once

#include <QString>
#include <QStringList>

// Start at login through the desktop's autostart folder: one Desktop Entry file,
// $XDG_CONFIG_HOME/autostart/<name>.desktop, whose Exec line starts one program without arguments.
class AutoStartEntry
{
public:
    AutoStartEntry() = delete;

    static QString entryPath(const QString &name);

    // Writes the entry atomically; false when the file could not be written.
    static bool write(const QString &name, const QString &programPath);
    // Removes the entry; true when none is left.
    static bool remove(const QString &name);
    // True when the entry exists, is not hidden and starts exactly programPath.
    static bool isEnabled(const QString &name, const QString &programPath);
    // The program an entry starts, or empty when it has none or is hidden.
    static QString readProgram(const QString &name);

    // Exec value for one program path: quoted so blanks survive, with the characters the
    // Desktop Entry rules reserve escaped, and "%" doubled (it starts field codes).
    static QString execValue(const QString &programPath);
    // The arguments of an Exec value (field codes other than "%%" are left out).
    static QStringList parseExec(const QString &value);

    // General string escapes of Desktop Entry values (backslash, line breaks, tabs).
    static QString escapeValue(const QString &value);
    static QString unescapeValue(const QString &value);
};
