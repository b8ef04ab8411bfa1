/*
 * Unpacks a zip archive in two passes over its entry list. The first pass checks names, kinds and
 * declared sizes and records a plan; the second writes each entry into a temporary folder beside
 * the target, holding it to that plan by position, and a rename then puts the result in place.
 * startUnzip hands the folder to run under the mutex, and run calls extractArchive with thread
 * interruption as its cancel check.
 */
#include "OrvelUnzipThread.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtDebug>

#include <sys/stat.h>

namespace {

const qint64 kBlockSize = 64 * 1024;

bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The entry's path below the target, or a null text when the name could lead anywhere else.
// Windows tools write "\" between folders; both count as separators.
QString safeRelativePath(const QString &entryName, bool *isDir)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    *isDir = name.endsWith(QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    // Empty and "." parts are dropped, so "a\.\b//c.txt" becomes "a/b/c.txt".
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return QString();
        if (part != QLatin1String("."))
            parts << part;
    }
    // A folder entry such as "./" means the target itself and gives "."; a file entry left with no
    // name gives the null text that the caller tests with isNull.
    if (parts.isEmpty())
        return *isDir ? QStringLiteral(".") : QString();
    return parts.join(QLatin1Char('/'));
}

// The upper half of the external attributes holds the Unix mode: 0xA1FF0000 shifts to 0xA1FF,
// whose type bits 0xA000 are S_IFLNK.
bool isSymlinkEntry(const QuaZipFileInfo64 &info)
{
    return ((info.externalAttr >> 16) & S_IFMT) == S_IFLNK;
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    // isDir follows links, so without the link test a link to a folder would have that folder's
    // contents deleted instead of the link.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Moves what was unpacked into the target: the whole folder when there is none yet, else entry by
// entry, each replacing what has that name.
bool moveIntoPlace(const QString &staging, const QString &target, QString *error)
{
    const QFileInfo targetInfo(target);
    // exists() is false for a link whose goal is gone, so links are asked for separately; such a
    // link then fails the folder test below.
    if (!targetInfo.exists() && !targetInfo.isSymLink())
        return QDir().rename(staging, target) || failWith(error, QStringLiteral("cannot move into ") + target);
    if (!targetInfo.isDir())
        return failWith(error, QStringLiteral("target is not a folder: ") + target);
    const QFileInfoList entries =
        QDir(staging).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString dst = target + QLatin1Char('/') + entry.fileName();
        const QFileInfo dstInfo(dst);
        // The old entry goes first because QDir::rename does not overwrite. Folders are swapped,
        // not merged: an old "img" holding a.png gives way to a new one holding only b.png.
        if ((dstInfo.exists() || dstInfo.isSymLink()) && !removeEntry(dst))
            return failWith(error, QStringLiteral("cannot replace ") + dst);
        if (!QDir().rename(entry.absoluteFilePath(), dst))
            return failWith(error, QStringLiteral("cannot move into ") + dst);
    }
    return true;
}

} // namespace

OrvelUnzipThread::OrvelUnzipThread(const QString &zipPath)
    : QThread(nullptr)
    , m_zipPath(zipPath)
{
}

OrvelUnzipThread::~OrvelUnzipThread()
{
    // extractArchive polls the interruption between blocks, so a running unzip gives up at its
    // next check; a QThread must not be destroyed while it runs.
    requestInterruption();
    wait();
}

void OrvelUnzipThread::startUnzip(const QString &dir)
{
    if (isRunning())
        return;
    {
        QMutexLocker lock(&m_lock);
        m_dir = dir;
    }
    start(QThread::InheritPriority);
}

QString OrvelUnzipThread::getZipPath() const
{
    return m_zipPath;
}

void OrvelUnzipThread::run()
{
    QString dir;
    {
        QMutexLocker lock(&m_lock);
        dir = m_dir;
    }
    QString error;
    const bool ok = extractArchive(m_zipPath, dir, &error, [this] { return isInterruptionRequested(); });
    qInfo() << "OrvelUnzipThread::run()" << ok << error;
    // A cancelled unzip also arrives here and reports false.
    emit sigUnzipFinished(ok);
}

bool OrvelUnzipThread::extractArchive(const QString &zipPath, const QString &targetDir, QString *error,
                                      const std::function<bool()> &cancel, const Limits &limits)
{
    // QDir takes an empty path as the current folder, which would then be the target.
    if (targetDir.isEmpty())
        return failWith(error, QStringLiteral("no target folder"));
    const QString target = QDir::cleanPath(QDir(targetDir).absolutePath());
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return failWith(error, QStringLiteral("cannot open archive"));

    // First every name and size, so that a hostile archive writes nothing at all.
    struct Planned
    {
        QString rel;
        bool isDir = false;
        qint64 size = 0;  // as declared
    };
    QVector<Planned> plan;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return failWith(error, QStringLiteral("damaged archive"));
        Planned entry;
        entry.rel = safeRelativePath(info.name, &entry.isDir);
        if (entry.rel.isNull())
            return failWith(error, QStringLiteral("unsafe entry name: ") + info.name);
        if (isSymlinkEntry(info))
            return failWith(error, QStringLiteral("symbolic link entry: ") + info.name);
        if (plan.size() >= limits.maxEntries)
            return failWith(error, QStringLiteral("too many entries"));
        // Compared unsigned, before the cast, so that a huge declared size cannot turn negative
        // and slip under the cap.
        if (info.uncompressedSize > quint64(limits.maxEntryBytes))
            return failWith(error, QStringLiteral("entry too large: ") + info.name);
        entry.size = qint64(info.uncompressedSize);
        total += entry.size;  // each below the entry cap, so no overflow before the check
        if (total > limits.maxTotalBytes)
            return failWith(error, QStringLiteral("archive too large"));
        // The division drops the remainder: 200 MiB packed into 1 MiB gives 200 and fails a limit
        // of 100, while 100.9 counts as 100 and passes. The floor of 1 avoids dividing by zero.
        if (entry.size >= limits.ratioCheckFromBytes
            && quint64(entry.size) / qMax<quint64>(info.compressedSize, 1) > quint64(limits.maxRatio))
            return failWith(error, QStringLiteral("entry packed beyond reason: ") + info.name);
        plan.append(entry);
    }
    // The loop stops the same way at the end of the list and on a read error; the error code tells
    // them apart.
    if (zip.getZipError() != UNZ_OK)
        return failWith(error, QStringLiteral("damaged archive"));

    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return failWith(error, QStringLiteral("cannot create ") + parent);
    const QStorageInfo disk(parent);
    if (!disk.isValid() || disk.bytesAvailable() - total < limits.reserveBytes)
        return failWith(error, QStringLiteral("not enough free space for ") + QString::number(total) + QStringLiteral(" bytes"));
    // A sibling folder normally shares the target's file system, so the last step is a rename and
    // not a copy. QTemporaryDir deletes the folder when it goes out of scope, which cleans up
    // after each failing return below.
    QTemporaryDir staging(parent + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".unzip-XXXXXX"));
    if (!staging.isValid())
        return failWith(error, QStringLiteral("cannot create a folder beside ") + target);
    const QString root = QDir::cleanPath(staging.path());
    const QString rootPrefix = root + QLatin1Char('/');

    int index = 0;
    QByteArray block(int(kBlockSize), Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (cancel && cancel())
            return failWith(error, QStringLiteral("cancelled"));
        // The plan is matched by position, so a second walk that yields more entries than the
        // first must stop here.
        if (index >= plan.size())
            return failWith(error, QStringLiteral("damaged archive"));
        const QString rel = plan.at(index).rel;
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + rel);
        if (path != root && !path.startsWith(rootPrefix))
            return failWith(error, QStringLiteral("unsafe entry name: ") + rel);
        if (plan.at(index).isDir) {
            if (!QDir().mkpath(path))
                return failWith(error, QStringLiteral("cannot create ") + rel);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return failWith(error, QStringLiteral("cannot create the folder of ") + rel);

        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return failWith(error, QStringLiteral("cannot read ") + rel);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failWith(error, QStringLiteral("cannot write ") + rel);
        qint64 written = 0;
        for (;;) {
            if (cancel && cancel())
                return failWith(error, QStringLiteral("cancelled"));
            const qint64 n = in.read(block.data(), kBlockSize);
            if (n < 0)
                return failWith(error, QStringLiteral("damaged entry ") + rel);
            if (n == 0)
                break;
            // The declared size was checked; more than it means the archive lied.
            written += n;
            // Tested before the write, so no more than the declared bytes reach the disk: a
            // 10-byte entry yielding 11 fails with that block unwritten.
            if (written > plan.at(index).size)
                return failWith(error, QStringLiteral("entry larger than declared: ") + rel);
            if (out.write(block.constData(), n) != n)
                return failWith(error, QStringLiteral("cannot write ") + rel);
        }
        in.close();
        if (in.getZipError() != UNZ_OK)  // CRC mismatch and the like show up here
            return failWith(error, QStringLiteral("damaged entry ") + rel);
        // QFile buffers, and close() returns nothing, so a full disk has to be caught by this
        // flush.
        if (!out.flush())
            return failWith(error, QStringLiteral("cannot write ") + rel);
        out.close();
        // Unix archives carry the mode bits (update packages need their executable bits); never
        // more than rwx, and always readable and writable for us, so the folder can be replaced.
        const quint16 host = info.versionCreated >> 8;
        // Keeps only the nine rwx bits, so 0104755 gives 0755. Zero means no mode was stored, and
        // the file keeps the permissions it was created with.
        const unsigned mode = (info.externalAttr >> 16) & 0777;
        if ((host == 3 || host == 19) && mode != 0)
            out.setPermissions(info.getPermissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    // A second walk that ends early, by an error or with fewer entries than planned, must not be
    // moved into place.
    if (zip.getZipError() != UNZ_OK || index != plan.size())
        return failWith(error, QStringLiteral("damaged archive"));
    zip.close();
    return moveIntoPlace(root, target, error);
}
