#pragma once

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <zlib.h>

// Builds zip archives for tests with the program's own zip library, hostile ones included.
struct ZipEntry
{
    QString name;
    QByteArray data;
    unsigned unixMode = 0;  // 0: no Unix attributes; S_IFLNK | 0777 makes a symbolic link (data = target)
    qint64 declaredSize = -1;  // >= 0: the size the archive claims instead of the real one
};

// Deflates without a zlib header, as zip entries hold their data.
inline QByteArray rawDeflate(const QByteArray &data)
{
    z_stream s = {};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.truncate(int(s.total_out));
    deflateEnd(&s);
    return rc == Z_STREAM_END ? out : QByteArray();
}

inline bool makeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry &e : entries) {
        QuaZipNewInfo info(e.name);
        info.dateTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 6));
        zip.setOsCode(e.unixMode ? 3 : 0);  // "made by" Unix makes the mode bits count
        info.externalAttr = quint32(e.unixMode) << 16;
        QuaZipFile out(&zip);
        bool ok = false;
        if (e.declaredSize < 0) {
            ok = out.open(QIODevice::WriteOnly, info) && out.write(e.data) == e.data.size();
        } else {
            // The data goes in deflated by hand, so the sizes in the archive can be made up.
            info.uncompressedSize = ulong(e.declaredSize);
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size())));
            const QByteArray packed = rawDeflate(e.data);
            ok = !packed.isEmpty() && out.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, Z_BEST_COMPRESSION, true)
                && out.write(packed) == packed.size();
        }
        out.close();
        if (!ok || out.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}
