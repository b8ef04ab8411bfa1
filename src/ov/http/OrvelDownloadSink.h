#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QSaveFile;

// The disk side of a download: writes the received chunks to a temporary file beside the
// destination and hashes them (MD5) on a thread of its own, so the GUI thread only hands the
// chunks over (QByteArray is shared, nothing is copied) and the network keeps flowing while the
// disk and the hash catch up. The file is renamed into place by commit(); whatever is not
// committed leaves no file behind.
//
// At most kMaxQueuedBytes wait in memory: past that, write() waits for the disk, so a slow disk
// slows the download down instead of filling the memory. Used from one thread (the owner's).
class OrvelDownloadSink
{
public:
    static constexpr qint64 kMaxQueuedBytes = 32 * 1024 * 1024;

    explicit OrvelDownloadSink(const QString &filePath);
    ~OrvelDownloadSink();
    OrvelDownloadSink(const OrvelDownloadSink &) = delete;
    OrvelDownloadSink &operator=(const OrvelDownloadSink &) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    // Queues a chunk; false when an earlier write has failed.
    bool write(const QByteArray &data);
    // Waits until every queued chunk is on disk; false when a write failed.
    bool finish();
    // After finish(): the lower-case hexadecimal MD5 of everything written.
    QString md5() const;
    // After finish(): renames the temporary file to the destination (replacing an older file).
    bool commit();
    // Stops the writer and removes the temporary file.
    void cancel();
    QString errorString() const;

private:
    void run();
    void stopWriter();

    std::unique_ptr<QSaveFile> m_file;
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    std::thread m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    qint64 m_queuedBytes = 0;
    bool m_closing = false;     // no more chunks; the writer ends when the queue is empty
    bool m_cancelled = false;   // drop what is queued and end at once
    bool m_failed = false;
    QString m_error;
};
