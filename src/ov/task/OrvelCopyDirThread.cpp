#include "OrvelCopyDirThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtDebug>

namespace {

// The file's own write bit, as the read-only attribute of other systems: the process may be
// allowed to write anything (root), which must not make read-only files disposable.
bool isWritableFile(const QFileInfo &info)
{
    return info.permissions() & QFileDevice::WriteOwner;
}

} // namespace

void clearDir(const QString &path)
{
    clearDir(path, QString());
}

void clearDir(const QString &path, const QString &keep)
{
    const QFileInfo root(path);
    if (!keep.isEmpty() && QDir::cleanPath(root.absoluteFilePath()) == QDir::cleanPath(QFileInfo(keep).absoluteFilePath()))
        return;
    if (!root.isDir() || root.isSymLink())
        return;
    // No Hidden: hidden files and folders stay. System lists dangling links too.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            QFile::remove(entry.absoluteFilePath());  // the link itself, never what it points to
        else if (entry.isDir())
            clearDir(entry.absoluteFilePath(), keep);
        else if (entry.isFile() && isWritableFile(entry))
            QFile::remove(entry.absoluteFilePath());
    }
}

OrvelCopyDirThread::OrvelCopyDirThread(QObject *parent)
    : QThread(parent)
{
}

OrvelCopyDirThread::~OrvelCopyDirThread()
{
    requestInterruption();
    wait();
}

void OrvelCopyDirThread::startCopy(const QString &src, const QString &dst)
{
    if (isRunning())
        return;
    {
        QMutexLocker lock(&m_lock);
        m_src = src;
        m_dst = dst;
    }
    start(QThread::InheritPriority);
}

void OrvelCopyDirThread::run()
{
    QString src, dst;
    {
        QMutexLocker lock(&m_lock);
        src = m_src;
        dst = m_dst;
    }
    bool result = false;
    // Check the source before the destination is emptied: a missing source must not cost the copy
    // that is there.
    const QFileInfo source(src);
    if (source.isDir()) {
        if (QFileInfo(dst).isDir())
            clearDir(dst);
        result = copyDir(src, dst, true);
    } else {
        qWarning() << "OrvelCopyDirThread source missing:" << src;
    }
    qInfo() << "OrvelCopyDirThread result: " << result;
    emit sigCopyDirFinished(result);
}

bool OrvelCopyDirThread::copyDir(const QString &src, const QString &dst, bool overwrite)
{
    const QFileInfo source(src);
    if (!source.isDir())
        return false;
    const QString from = QDir::cleanPath(src) + QLatin1Char('/');
    const QString to = QDir::cleanPath(dst) + QLatin1Char('/');
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (QThread::currentThread()->isInterruptionRequested())
            return false;
        const QString target = to + entry.fileName();
        const QFileInfo existing(target);
        if (entry.isSymLink())
            continue;  // neither followed nor copied
        // A link in the destination is replaced, never written through.
        if (existing.isSymLink())
            QFile::remove(target);
        if (entry.isDir()) {
            if (existing.exists() && !existing.isSymLink() && !existing.isDir())
                QFile::remove(target);
            if (!QDir().mkpath(target) || !copyDir(entry.absoluteFilePath(), target, overwrite))
                return false;
        } else if (entry.isFile()) {
            if (existing.exists() && !existing.isSymLink()) {
                if (!overwrite)
                    continue;
                if (existing.isDir()) {
                    if (!QDir(target).removeRecursively())
                        continue;
                } else {
                    QFile::setPermissions(target, existing.permissions() | QFileDevice::WriteOwner);
                    QFile::remove(target);
                }
            }
            QFile::copy(entry.absoluteFilePath(), target);  // a file that cannot be copied is skipped
        }
    }
    return true;
}
