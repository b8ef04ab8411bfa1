#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

// Deletes every writable (owner-write), non-hidden file below `path`, descending into non-hidden
// folders; keeps all folders, read-only and hidden files. Symbolic links are removed as links and
// never followed. A missing folder leaves nothing to do.
void clearDir(const QString &path);
// The same, leaving the folder `keep` (and everything below it) untouched: the running program's
// own log folder, whose files are still being written.
void clearDir(const QString &path, const QString &keep);

// Empties a destination folder and copies a folder tree into it, on its own thread. The source is
// checked first: a missing source leaves the destination as it was. Existing files are replaced;
// symbolic links are neither followed nor copied.
class OrvelCopyDirThread : public QThread
{
    Q_OBJECT

public:
    explicit OrvelCopyDirThread(QObject *parent = nullptr);
    ~OrvelCopyDirThread() override;

    // Ignored while a copy is running.
    void startCopy(const QString &src, const QString &dst);

    static bool copyDir(const QString &src, const QString &dst, bool overwrite);

signals:
    void sigCopyDirFinished(bool bSuccess);

protected:
    void run() override;

private:
    mutable QMutex m_lock;
    QString m_src;
    QString m_dst;
};
