#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

// Far beyond any courseware archive; a test may shorten them.
struct OrvelUnzipLimits
{
    qint64 maxEntryBytes = qint64(2) << 30;  // one unpacked file
    qint64 maxTotalBytes = qint64(4) << 30;  // the whole unpacked archive
    int maxEntries = 100000;
    // Deflate reaches about 1000:1 on runs of one byte; real files (pictures, scripts, sound)
    // stay far below 100:1. Small entries are left out: a few kB of blanks may pack tighter.
    qint64 maxRatio = 100;
    qint64 ratioCheckFromBytes = qint64(1) << 20;
    // Kept free on the target's disk after the unpacked archive.
    qint64 reserveBytes = qint64(64) << 20;
};

// Unpacks a zip archive into a folder on its own thread and reports the real outcome.
//
// Every entry is checked before anything is written: absolute names, names with a ".." part and
// symbolic links make the whole archive fail. The archive is unpacked into a hidden folder beside
// the target and moved into place only when every entry was written and checked, so a failed or
// interrupted unzip never leaves a half-filled target that looks done. Into an existing target the
// unpacked top-level entries are moved one by one, replacing entries of the same name.
//
// Sizes are checked too, so that a small hostile archive cannot fill the disk: the sizes the
// archive declares (each entry's, their sum, each entry's compression ratio, and the free space
// they need) before anything is written, then the bytes really written, since a declared size can
// lie. A refused archive writes nothing.
class OrvelUnzipThread : public QThread
{
    Q_OBJECT

public:
    using Limits = OrvelUnzipLimits;

    explicit OrvelUnzipThread(const QString &zipPath);
    ~OrvelUnzipThread() override;

    // Ignored while an unzip is running.
    void startUnzip(const QString &dir);
    QString getZipPath() const;

    // The unpacking itself, on the calling thread (the worker's body; also for tools and tests).
    // `error` gets a short reason on failure. `cancel`, when given, is polled between blocks.
    static bool extractArchive(const QString &zipPath, const QString &targetDir, QString *error = nullptr,
                               const std::function<bool()> &cancel = {}, const Limits &limits = Limits());

signals:
    void sigUnzipFinished(bool bSuccess);

protected:
    void run() override;

private:
    const QString m_zipPath;
    mutable QMutex m_lock;
    QString m_dir;
};
