#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QTemporaryFile;

// The disk side of a download: writes the received chunks to a temporary file beside the
// destination and hashes them (MD5), each on a thread of its own, so the GUI thread only hands the
// chunks over (QByteArray is shared, nothing is copied) and the network keeps flowing while the
// disk and the hash catch up; the disk and the hash do not wait for each other either. The file
// is renamed into place by commit(); whatever is not committed leaves no file behind.
//
// At most kMaxQueuedBytes wait in memory: past that, write() waits for the slower of the two, so
// a slow disk slows the download down instead of filling the memory. Used from one thread (the
// owner's).
//
// The chunks are best filled in buffers from takeBuffer(): once written and hashed, a buffer is
// kept for the next takeBuffer(), so a long download cycles through a few warm buffers instead of
// asking the system for fresh memory (and a page fault per page) for every chunk.
//
// Durability::Synced: commit() puts the file on the disk before the rename, so even a crash of the
// system never leaves a partial file under the destination's name; the writer then starts the disk
// writes every kWritebackBytes, so that the sync at the end has only the tail left to wait for.
// Durability::Checked is for files whose digest is checked again before every use: a file cut
// short by a crash of the system fails that check and is fetched again, so commit() renames
// without waiting for the disk (which, on a busy disk, waits for other programs' writes too).
class OrvelDownloadSink
{
public:
    static constexpr qint64 kMaxQueuedBytes = 32 * 1024 * 1024;
    static constexpr int kChunkBytes = 128 * 1024;
    static constexpr qint64 kWritebackBytes = 8 * 1024 * 1024;
    enum class Durability {
        Synced,
        Checked
    };

    explicit OrvelDownloadSink(const QString &filePath, Durability durability = Durability::Synced);
    ~OrvelDownloadSink();
    OrvelDownloadSink(const OrvelDownloadSink &) = delete;
    OrvelDownloadSink &operator=(const OrvelDownloadSink &) = delete;

    // Creates the temporary file; false when it cannot be made.
    bool open();
    // A buffer of kChunkBytes (contents undefined) to fill and hand back through write().
    QByteArray takeBuffer();
    // Queues a chunk; false when an earlier write has failed.
    bool write(QByteArray data);
    // Waits until every queued chunk is on disk and hashed; false when a write failed.
    bool finish();
    // After finish(): the lower-case hexadecimal MD5 of everything written.
    QString md5() const;
    // After finish(): renames the temporary file to the destination (replacing an older file).
    bool commit();
    // Stops the writer and removes the temporary file.
    void cancel();
    QString errorString() const;

private:
    class Digest;
    // One consumer of the chunks (the file or the hash) with its own queue and thread.
    struct Lane
    {
        std::deque<QByteArray> queue;
        qint64 queuedBytes = 0;
        std::condition_variable wake; // a chunk, the end or a failure: each lane has its own, so
                                      // neither is woken for the other's work
        std::thread thread;
    };
    void run(Lane &lane, bool (OrvelDownloadSink::*consume)(const QByteArray &));
    bool writeChunk(const QByteArray &chunk);
    bool hashChunk(const QByteArray &chunk);
    bool hasRoom() const;
    void wakeAll(); // under the lock
    void stopThreads();

    const QString m_filePath;
    const Durability m_durability;
    std::unique_ptr<QTemporaryFile> m_file; // beside the destination; the write lane's until it ends
    std::unique_ptr<Digest> m_digest;      // the hash lane's until it ends
    mutable std::mutex m_mutex;
    std::condition_variable m_room; // a lane has caught up: write() may queue more
    Lane m_writeLane;
    Lane m_hashLane;
    qint64 m_written = 0;       // the write lane's: bytes in the file so far
    qint64 m_writebackFrom = 0; // the write lane's: where the disk writes not yet started begin
    std::deque<QByteArray> m_spare; // written and hashed buffers, ready to be filled again
    bool m_started = false;
    bool m_closing = false;     // no more chunks; the threads end when their queues are empty
    bool m_cancelled = false;   // drop what is queued and end at once
    bool m_failed = false;
    QString m_error;
};
