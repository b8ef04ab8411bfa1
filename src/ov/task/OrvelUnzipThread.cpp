#include "OrvelUnzipThread.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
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
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return QString();
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        return *isDir ? QStringLiteral(".") : QString();
    return parts.join(QLatin1Char('/'));
}

bool isSymlinkEntry(const QuaZipFileInfo64 &info)
{
    return ((info.externalAttr >> 16) & S_IFMT) == S_IFLNK;
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Moves what was unpacked into the target: the whole folder when there is none yet, else entry by
// entry, each replacing what has that name.
bool moveIntoPlace(const QString &staging, const QString &target, QString *error)
{
    const QFileInfo targetInfo(target);
    if (!targetInfo.exists() && !targetInfo.isSymLink())
        return QDir().rename(staging, target) || failWith(error, QStringLiteral("cannot move into ") + target);
    if (!targetInfo.isDir())
        return failWith(error, QStringLiteral("target is not a folder: ") + target);
    const QFileInfoList entries =
        QDir(staging).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString dst = target + QLatin1Char('/') + entry.fileName();
        const QFileInfo dstInfo(dst);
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
    emit sigUnzipFinished(ok);
}

bool OrvelUnzipThread::extractArchive(const QString &zipPath, const QString &targetDir, QString *error,
                                      const std::function<bool()> &cancel)
{
    if (targetDir.isEmpty())
        return failWith(error, QStringLiteral("no target folder"));
    const QString target = QDir::cleanPath(QDir(targetDir).absolutePath());
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return failWith(error, QStringLiteral("cannot open archive"));

    // First every name, so that a hostile archive writes nothing at all.
    QList<QPair<QString, bool>> plan;  // relative path, is folder
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return failWith(error, QStringLiteral("damaged archive"));
        bool isDir = false;
        const QString rel = safeRelativePath(info.name, &isDir);
        if (rel.isNull())
            return failWith(error, QStringLiteral("unsafe entry name: ") + info.name);
        if (isSymlinkEntry(info))
            return failWith(error, QStringLiteral("symbolic link entry: ") + info.name);
        plan.append({rel, isDir});
    }
    if (zip.getZipError() != UNZ_OK)
        return failWith(error, QStringLiteral("damaged archive"));

    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return failWith(error, QStringLiteral("cannot create ") + parent);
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
        if (index >= plan.size())
            return failWith(error, QStringLiteral("damaged archive"));
        const QString rel = plan.at(index).first;
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + rel);
        if (path != root && !path.startsWith(rootPrefix))
            return failWith(error, QStringLiteral("unsafe entry name: ") + rel);
        if (plan.at(index).second) {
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
        for (;;) {
            if (cancel && cancel())
                return failWith(error, QStringLiteral("cancelled"));
            const qint64 n = in.read(block.data(), kBlockSize);
            if (n < 0)
                return failWith(error, QStringLiteral("damaged entry ") + rel);
            if (n == 0)
                break;
            if (out.write(block.constData(), n) != n)
                return failWith(error, QStringLiteral("cannot write ") + rel);
        }
        in.close();
        if (in.getZipError() != UNZ_OK)  // CRC mismatch and the like show up here
            return failWith(error, QStringLiteral("damaged entry ") + rel);
        if (!out.flush())
            return failWith(error, QStringLiteral("cannot write ") + rel);
        out.close();
        // Unix archives carry the mode bits (update packages need their executable bits); never
        // more than rwx, and always readable and writable for us, so the folder can be replaced.
        const quint16 host = info.versionCreated >> 8;
        const unsigned mode = (info.externalAttr >> 16) & 0777;
        if ((host == 3 || host == 19) && mode != 0)
            out.setPermissions(info.getPermissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    if (zip.getZipError() != UNZ_OK || index != plan.size())
        return failWith(error, QStringLiteral("damaged archive"));
    zip.close();
    return moveIntoPlace(root, target, error);
}
