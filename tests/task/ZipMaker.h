#pragma once

#include <minizipw.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>

// Builds zip archives for tests through the program's own zip writer, hostile ones included.
struct ZipEntry
{
    QString name;
    QByteArray data;
    unsigned unixMode = 0;  // 0: no Unix attributes; S_IFLNK | 0777 makes a symbolic link (data = target)
};

inline bool makeZip(const QString &path, const QList<ZipEntry> &entries)
{
    minizipw::ZipWriter zip;
    if (!zip.open(QFile::encodeName(path).toStdString()))
        return false;
    for (const ZipEntry &e : entries) {
        minizipw::EntryInfo info;
        info.name = e.name.toStdString();
        if (e.unixMode) {
            info.madeByUnix = true;
            info.externalAttributes = minizipw::unixAttributes(e.unixMode);
        }
        if (!zip.beginEntry(info) || !zip.write(e.data.constData(), size_t(e.data.size())) || !zip.endEntry())
            return false;
    }
    return zip.close();
}
