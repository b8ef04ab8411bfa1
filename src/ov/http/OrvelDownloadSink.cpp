#include "http/OrvelDownloadSink.h"

#include "SystemLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtDebug>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// OpenSSL's digests, loaded with the first download rather than linked: the program would otherwise
// map and relocate libcrypto at every start, while the network layer loads it only for its first
// secure connection anyway. The functions keep the names and types of <openssl/evp.h>.
struct CryptoLibrary
{
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new = nullptr;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free = nullptr;
    decltype(&::EVP_md5) EVP_md5 = nullptr;
    decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex = nullptr;
    decltype(&::EVP_DigestUpdate) EVP_DigestUpdate = nullptr;
    decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex = nullptr;

    // Null, with the reason logged once, when the library or one of its functions is missing; the
    // download then hashes with Qt's own MD5.
    static const CryptoLibrary *get()
    {
        static const CryptoLibrary *const library = load();
        return library;
    }

private:
    static const CryptoLibrary *load()
    {
        auto *lib = new CryptoLibrary;
        // The soname built against: libcrypto.so.3. Without it the download hashes with Qt's MD5.
        if (!SystemLibrary::load("download: (Qt's MD5 in its place)", "crypto", 3,
                                 {pluginEntry("EVP_MD_CTX_new", lib->EVP_MD_CTX_new),
                                  pluginEntry("EVP_MD_CTX_free", lib->EVP_MD_CTX_free),
                                  pluginEntry("EVP_md5", lib->EVP_md5),
                                  pluginEntry("EVP_DigestInit_ex", lib->EVP_DigestInit_ex),
                                  pluginEntry("EVP_DigestUpdate", lib->EVP_DigestUpdate),
                                  pluginEntry("EVP_DigestFinal_ex", lib->EVP_DigestFinal_ex)})) {
            delete lib;
            return nullptr;
        }
        return lib;
    }
};

} // namespace

class OrvelDownloadSink::Digest
{
public:
    Digest()
    {
        if (!m_crypto)
            return;
        m_ctx = m_crypto->EVP_MD_CTX_new();
        if (m_ctx && m_crypto->EVP_DigestInit_ex(m_ctx, m_crypto->EVP_md5(), nullptr) != 1) {
            m_crypto->EVP_MD_CTX_free(m_ctx);
            m_ctx = nullptr;
        }
    }
    ~Digest()
    {
        if (m_ctx)
            m_crypto->EVP_MD_CTX_free(m_ctx);
    }
    Digest(const Digest &) = delete;
    Digest &operator=(const Digest &) = delete;

    void addData(const QByteArray &data)
    {
        if (!m_ctx)
            m_fallback.addData(data);
        else if (m_crypto->EVP_DigestUpdate(m_ctx, data.constData(), std::size_t(data.size())) != 1)
            m_failed = true;
    }
    // Lower-case hexadecimal; empty when the library failed on the way (never matches).
    QString result()
    {
        if (!m_ctx)
            return QString::fromLatin1(m_fallback.result().toHex());
        if (m_result.isEmpty() && !m_failed) {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            if (m_crypto->EVP_DigestFinal_ex(m_ctx, digest, &size) == 1)
                m_result = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex());
            else
                m_failed = true;
        }
        return m_result;
    }

private:
    const CryptoLibrary *const m_crypto = CryptoLibrary::get();
    EVP_MD_CTX *m_ctx = nullptr;
    QCryptographicHash m_fallback{QCryptographicHash::Md5};
    QString m_result;
    bool m_failed = false;
};

OrvelDownloadSink::OrvelDownloadSink(const QString &filePath, Durability durability)
    : m_filePath(filePath)
    , m_durability(durability)
    , m_file(std::make_unique<QTemporaryFile>(
          QFileInfo(filePath).dir().filePath(QFileInfo(filePath).fileName() + QStringLiteral(".XXXXXX"))))
    , m_digest(std::make_unique<Digest>())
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
    // The chunks are larger than the file's write buffer, so they go to the disk without a copy.
    if (!m_file->open()) {
        m_error = m_file->errorString();
        return false;
    }
    m_started = true;
    m_writeLane.thread = std::thread([this] { run(m_writeLane, &OrvelDownloadSink::writeChunk); });
    m_hashLane.thread = std::thread([this] { run(m_hashLane, &OrvelDownloadSink::hashChunk); });
    return true;
}

bool OrvelDownloadSink::writeChunk(const QByteArray &chunk)
{
    if (m_file->write(chunk) != chunk.size())
        return false;
    m_written += chunk.size();
    if (m_durability == Durability::Synced && m_written - m_writebackFrom >= kWritebackBytes) {
        // Starts the disk writes of what is written so far, in the background: the commit waits
        // until the whole file is on the disk and would otherwise start all of them only then.
        // Only a hint; the commit's own sync reports a failure.
        ::sync_file_range(m_file->handle(), m_writebackFrom, m_written - m_writebackFrom, SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_written;
    }
    return true;
}

bool OrvelDownloadSink::hashChunk(const QByteArray &chunk)
{
    m_digest->addData(chunk);
    return true;
}

void OrvelDownloadSink::run(Lane &lane, bool (OrvelDownloadSink::*consume)(const QByteArray &))
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        lane.wake.wait(lock, [&] { return m_cancelled || m_failed || m_closing || !lane.queue.empty(); });
        if (m_cancelled || m_failed || (lane.queue.empty() && m_closing))
            return;
        // Everything queued at once: one wake-up for what arrived while the last round ran.
        std::deque<QByteArray> chunks;
        chunks.swap(lane.queue);
        lock.unlock();

        bool ok = true;
        qint64 done = 0;
        for (const QByteArray &chunk : chunks) {
            ok = (this->*consume)(chunk);
            if (!ok)
                break;
            done += chunk.size();
        }
        const QString error = ok ? QString() : m_file->errorString();

        lock.lock();
        if (!m_cancelled) {
            lane.queuedBytes -= done;
            // A buffer the other lane is done with too can be filled again without a copy; the
            // other lane's reference goes under this lock, so one of the two always sees the last.
            // All are kept: they never outnumber what the queues held at their fullest.
            for (QByteArray &chunk : chunks) {
                if (chunk.isDetached() && chunk.capacity() >= kChunkBytes)
                    m_spare.push_back(std::move(chunk));
            }
        }
        chunks.clear();
        if (!ok) {
            m_failed = true;
            m_error = error;
            wakeAll();
        } else {
            m_room.notify_all();
        }
    }
}

QByteArray OrvelDownloadSink::takeBuffer()
{
    QByteArray buffer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_spare.empty()) {
            buffer = std::move(m_spare.front());
            m_spare.pop_front();
        }
    }
    if (buffer.isNull())
        return QByteArray(kChunkBytes, Qt::Uninitialized);
    // Within its capacity: no new memory.
    buffer.resize(kChunkBytes);
    return buffer;
}

bool OrvelDownloadSink::hasRoom() const
{
    return qMax(m_writeLane.queuedBytes, m_hashLane.queuedBytes) < kMaxQueuedBytes;
}

bool OrvelDownloadSink::write(QByteArray data)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_failed || !m_started || m_closing || m_cancelled)
        return false;
    if (data.isEmpty())
        return true;
    m_room.wait(lock, [this] { return m_failed || hasRoom(); });
    if (m_failed)
        return false;
    // A lane only waits on an empty queue; a busy one takes this chunk with the others.
    const bool wakeWriter = m_writeLane.queue.empty();
    const bool wakeHasher = m_hashLane.queue.empty();
    m_writeLane.queuedBytes += data.size();
    m_hashLane.queuedBytes += data.size();
    m_writeLane.queue.push_back(data);
    m_hashLane.queue.push_back(std::move(data));
    if (wakeWriter)
        m_writeLane.wake.notify_one();
    if (wakeHasher)
        m_hashLane.wake.notify_one();
    return true;
}

void OrvelDownloadSink::wakeAll()
{
    m_writeLane.wake.notify_all();
    m_hashLane.wake.notify_all();
    m_room.notify_all();
}

void OrvelDownloadSink::stopThreads()
{
    for (Lane *lane : {&m_writeLane, &m_hashLane}) {
        if (lane->thread.joinable())
            lane->thread.join();
    }
}

bool OrvelDownloadSink::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        wakeAll();
    }
    stopThreads();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started && m_file && m_file->isOpen() && !m_failed && !m_cancelled;
}

QString OrvelDownloadSink::md5() const
{
    return m_digest->result();
}

bool OrvelDownloadSink::commit()
{
    if (!m_file || !m_file->isOpen() || m_failed || !m_closing || m_writeLane.thread.joinable()
        || m_hashLane.thread.joinable())
        return false;
    if (!m_file->flush()) {
        m_error = m_file->errorString();
        return false;
    }
    if (m_durability == Durability::Synced && ::fdatasync(m_file->handle()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // rename() replaces an older file in one step: a reader sees the old file or the new one.
    const QByteArray from = QFile::encodeName(m_file->fileName());
    if (::rename(from.constData(), QFile::encodeName(m_filePath).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_file->setAutoRemove(false);
    m_file->close();
    return true;
}

void OrvelDownloadSink::cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_writeLane.queue.clear();
        m_hashLane.queue.clear();
        m_spare.clear();
        wakeAll();
    }
    stopThreads();
    // An uncommitted temporary file is removed when it goes.
    m_file.reset();
}

QString OrvelDownloadSink::errorString() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}
