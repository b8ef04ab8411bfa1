/*
 * Writes, removes and reads back the autostart file of one program, keeping no state besides the
 * file itself. Writing passes the program path through execValue(), which quotes it and then
 * applies escapeValue(). Reading undoes the two layers in reverse: readProgram() finds the Exec
 * line and parseExec() calls unescapeValue() before it splits the arguments. The two directions
 * must stay exact inverses, because isEnabled() compares the path read back with the one expected.
 */
#include "AutoStartEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

QString AutoStartEntry::entryPath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
           + name + QStringLiteral(".desktop");
}

QString AutoStartEntry::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString AutoStartEntry::unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // An unknown escape keeps both characters, so no text is lost.
        default: out += c; out += n;
        }
    }
    return out;
}

// Two layers of escaping apply, the quoting of Exec first and the general value escapes over it.
// The path /opt/a$b/100% becomes "/opt/a\$b/100%%" and then "/opt/a\\$b/100%%". A backslash in the
// path ends up as four.
QString AutoStartEntry::execValue(const QString &programPath)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeValue(quoted);
}

// Walks the unescaped line with two flags: quoted inside double quotes, inArg once an argument has
// begun. Quotes do not end an argument, so a"b c"d is the single argument ab cd. A quote left open
// runs to the end of the line.
QStringList AutoStartEntry::parseExec(const QString &value)
{
    const QString line = unescapeValue(value);
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                // Inside quotes a backslash makes the next character literal, so an escaped quote
                // does not close the argument.
                current += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('%') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('%')) {
                current += c;
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('%') && i + 1 < line.size()) {
            const QChar code = line.at(++i);
            if (code == QLatin1Char('%'))
                current += code;
            // Field codes (%f, %u, ...) expand to nothing for a program started at login.
        } else {
            current += c;
        }
    }
    if (inArg)
        args << current;
    // A field code standing alone begins an argument but adds no text. Dropping empty ones turns
    // "app %u" into just app, which readProgram() can then accept as a program without arguments.
    args.removeAll(QString());
    return args;
}

bool AutoStartEntry::write(const QString &name, const QString &programPath)
{
    const QString path = entryPath(name);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=tarvo\n"
        << "Exec=" << execValue(programPath) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    // The stream buffers its text; it must reach the file before commit() puts the new file in
    // place of the old one.
    out.flush();
    return file.commit();
}

bool AutoStartEntry::remove(const QString &name)
{
    QFile file(entryPath(name));
    return !file.exists() || file.remove();
}

QString AutoStartEntry::readProgram(const QString &name)
{
    QFile file(entryPath(name));
    // An entry is a few lines; anything larger is not ours.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 64 * 1024)
        return {};
    QString exec;
    bool inMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those for desktop actions, may have an Exec of their own,
            // which must not be taken for the main one.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Hidden=true counts wherever it stands in the main group, also after Exec. If Exec is
        // repeated, the last one wins.
        if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return {};
        if (key == QLatin1String("Exec"))
            exec = value;
    }
    const QStringList args = parseExec(exec);
    // With arguments the entry starts something other than the plain program, so "app --x" gives
    // an empty result, as does a missing Exec.
    return args.size() == 1 ? args.first() : QString();
}

bool AutoStartEntry::isEnabled(const QString &name, const QString &programPath)
{
    const QString program = readProgram(name);
    // Paths are case-sensitive here: compare exactly.
    return !program.isEmpty() && program == programPath;
}
