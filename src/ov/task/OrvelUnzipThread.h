#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

// Unpacks a zip archive into a folder on its own thread and reports the real outcome.
//
// Every entry is checked before anything is written: absolute names, names with a ".." part and
// symbolic links make the whole archive fail. The archive is unpacked into a hidden folder beside
// the target and moved into place only when every entry was written and checked, so a failed or
// interrupted unzip never leaves a half-filled target that looks done. Into an existing target the
// unpacked top-level entries are moved one by one, replacing entries of the same name.
class OrvelUnzipThread : public QThread
{
    Q_OBJECT

public:
    explicit OrvelUnzipThread(const QString &zipPath);
    ~OrvelUnzipThread() override;

    // Ignored while an unzip is running.
    void startUnzip(const QString &dir);
    QString getZipPath() const;

    // The unpacking itself, on the calling thread (the worker's body; also for tools and tests).
    // `error` gets a short reason on failure. `cancel`, when given, is polled between blocks.
    static bool extractArchive(const QString &zipPath, const QString &targetDir, QString *error = nullptr,
                               const std::function<bool()> &cancel = {});

signals:
    void sigUnzipFinished(bool bSuccess);

protected:
    void run() override;

private:
    const QString m_zipPath;
    mutable QMutex m_lock;
    QString m_dir;
};
