#include "http/OrvelDownloadSink.h"

#include <QSaveFile>

OrvelDownloadSink::OrvelDownloadSink(const QString &filePath)
    : m_file(std::make_unique<QSaveFile>(filePath))
{
}

OrvelDownloadSink::~OrvelDownloadSink()
{
    cancel();
}

bool OrvelDownloadSink::open()
{
    if (!m_file)
        return false;
    // Unbuffered: the chunks are large, a second buffer would only copy them once more.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = m_file->errorString();
        return false;
    }
    m_writer = std::thread([this] { run(); });
    return true;
}

void OrvelDownloadSink::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_cancelled || m_closing || !m_queue.empty(); });
        if (m_cancelled || m_failed || (m_queue.empty() && m_closing))
            return;
        // Everything queued at once: one wake-up for what arrived while the last write ran.
        std::deque<QByteArray> chunks;
        chunks.swap(m_queue);
        lock.unlock();

        // The file and the hash belong to this thread until it ends.
        bool written = true;
        qint64 done = 0;
        for (const QByteArray &chunk : chunks) {
            written = m_file->write(chunk) == chunk.size();
            if (!written)
                break;
            m_hash.addData(chunk);
            done += chunk.size();
        }
        const QString error = written ? QString() : m_file->errorString();

        lock.lock();
        if (!m_cancelled)
            m_queuedBytes -= done;
        if (!written) {
            m_failed = true;
            m_error = error;
        }
        m_changed.notify_all();
    }
}

bool OrvelDownloadSink::write(const QByteArray &data)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_failed || !m_writer.joinable())
        return false;
    if (data.isEmpty())
        return true;
    m_changed.wait(lock, [this] { return m_failed || m_queuedBytes < kMaxQueuedBytes; });
    if (m_failed)
        return false;
    const bool wasEmpty = m_queue.empty();
    m_queue.push_back(data);
    m_queuedBytes += data.size();
    // The writer only waits on an empty queue; a busy one takes this chunk with the others.
    if (wasEmpty)
        m_changed.notify_all();
    return true;
}

void OrvelDownloadSink::stopWriter()
{
    if (m_writer.joinable())
        m_writer.join();
}

bool OrvelDownloadSink::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
    }
    stopWriter();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file && m_file->isOpen() && !m_failed;
}

QString OrvelDownloadSink::md5() const
{
    return QString::fromLatin1(m_hash.result().toHex());
}

bool OrvelDownloadSink::commit()
{
    if (!m_file || !m_file->isOpen() || m_failed || m_writer.joinable())
        return false;
    if (!m_file->commit()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

void OrvelDownloadSink::cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_queue.clear();
        m_queuedBytes = 0;
        m_changed.notify_all();
    }
    stopWriter();
    // An uncommitted QSaveFile removes its temporary file when it goes.
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
}

QString OrvelDownloadSink::errorString() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}
