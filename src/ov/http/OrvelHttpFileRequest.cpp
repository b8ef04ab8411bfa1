/*
 * Drives a single file transfer from the signals of its QNetworkReply. Bytes of a download move
 * from the reply through m_chunk into m_sink, while an upload gathers the server's answer in
 * m_response. Several events can end the transfer (finish, error, TLS failure, timer, size limit,
 * quit), so the handlers first ask m_outcome whether the result is already decided, and the first
 * to call take wins. fail and quit then stop the transfer and drop the temporary file before they
 * emit, and onFinish comes last because it schedules the deletion.
 */
#include "http/OrvelHttpFileRequest.h"

#include "http/OrvelDownloadSink.h"
#include "http/OrvelHttpErrorType.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelHttpTiming.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelHttpErrorCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkRequest>
#include <QtDebug>

#include <cmath>
#include <utility>

// Both early failures go through reportLater, because the creator can connect to the signals only
// after the constructor has returned.
OrvelHttpFileRequest::OrvelHttpFileRequest(QNetworkReply *reply, const QString &url, const QString &filePath,
                                           bool isUpload, int timeout, QFile *file, const QString &md5,
                                           bool testSpeed)
    : m_outcome(this, reply)
    , m_url(url)
    , m_filePath(filePath)
    , m_md5(md5)
    , m_isUpload(isUpload)
    , m_timeout(timeout)
    , m_testSpeed(testSpeed)
{
    // An upload's file belongs to the multipart body, which is released with the reply.
    Q_UNUSED(file)
    qInfo() << "request file : " << filePath << "url : " << OrvelHttpManager::logSafeUrl(url) << "isUpload"
            << isUpload;
    // deleteLater keeps the object alive until control is back in the event loop, so directly
    // connected slots of onFinish may still use it, but a pointer kept beyond that dangles.
    connect(this, &OrvelHttpFileRequest::onFinish, this, &QObject::deleteLater);
    m_outcome.addTimer(&m_timeoutTimer);
    m_outcome.addTimer(&m_speedTimer);
    m_clock.start();

    if (!reply) {
        // Nothing was sent. Report it once the creator has connected.
        m_outcome.reportLater([this] {
            if (m_isUpload) {
                qWarning() << "upload file cannot be opened :" << m_filePath;
                fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("open file error !"));
            } else {
                qWarning() << "request file could not start :" << OrvelHttpManager::logSafeUrl(m_url);
                fail(HTTP_ERROR_NETWORK, QNetworkReply::UnknownNetworkError, QStringLiteral("network error !"));
            }
        });
        return;
    }

    connect(reply, &QNetworkReply::readyRead, this, &OrvelHttpFileRequest::onReadyRead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &OrvelHttpFileRequest::onMetaDataChanged);
    connect(reply, &QNetworkReply::finished, this, &OrvelHttpFileRequest::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &OrvelHttpFileRequest::onReplyError);
    connect(reply, &QNetworkReply::sslErrors, this, &OrvelHttpFileRequest::onReplysslError);
    connect(reply, &QNetworkReply::downloadProgress, this, &OrvelHttpFileRequest::onDownloadProgress);

    // A limit of 0 or less means none. The timer starts once and no progress restarts it, so it
    // bounds the transfer as a whole and not a pause between two packets.
    if (timeout > 0) {
        m_timeoutTimer.setSingleShot(true);
        m_timeoutTimer.setInterval(OrvelHttpTiming::scaledTimeout(timeout));
        connect(&m_timeoutTimer, &QTimer::timeout, this, &OrvelHttpFileRequest::onTimeout);
        m_timeoutTimer.start();
    }
    if (testSpeed) {
        m_speedTimer.setSingleShot(true);
        m_speedTimer.setInterval(OrvelHttpTiming::speedTestWindowMs());
        connect(&m_speedTimer, &QTimer::timeout, this, &OrvelHttpFileRequest::onTestNetworkSpeed);
        m_speedTimer.start();
    }

    if (!isUpload)
        reply->setReadBufferSize(kReadBufferBytes);
    if (!isUpload && !initFile()) {
        // Reported on the next turn, after the creator has connected to us.
        m_outcome.take(OrvelRequestOutcome::Failed);
        abortRequest();
        // The outcome is taken above so that a late signal of the reply or a timer finds it
        // decided. fail would now return without reporting, so this path emits the two signals
        // itself.
        m_outcome.reportLater([this] {
            emit onFail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("create file error !"));
            emit onFinish();
        });
    }
}

OrvelHttpFileRequest::~OrvelHttpFileRequest()
{
    m_timeoutTimer.stop();
    m_speedTimer.stop();
    m_outcome.releaseReply();
    discardFile();
}

bool OrvelHttpFileRequest::initFile()
{
    const QFileInfo info(m_filePath);
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists())
        OrvelHelper::makeDirPath(folder + QLatin1Char('/'));
    // A file with a digest is checked again before it is used, so it need not wait for the disk.
    m_sink = std::make_unique<OrvelDownloadSink>(
        m_filePath, m_md5.isEmpty() ? OrvelDownloadSink::Durability::Synced : OrvelDownloadSink::Durability::Checked);
    // A path that ends in a slash has no file name, and an existing folder cannot be replaced by a
    // file; both are turned down before open is tried.
    if (info.fileName().isEmpty() || info.isDir() || !m_sink->open()) {
        qWarning() << "file open fail : " << m_filePath;
        m_sink.reset();
        return false;
    }
    return true;
}

// May be called more than once: after the first call, or after a successful commit, m_sink is null
// and nothing happens, so a finished file is not touched.
void OrvelHttpFileRequest::discardFile()
{
    // Stops the writer; the uncommitted temporary file goes with it.
    if (m_sink) {
        m_sink->cancel();
        m_sink.reset();
    }
}

void OrvelHttpFileRequest::abortRequest()
{
    m_outcome.stopReply();
    discardFile();
}

// The common way out for failures. take lets one caller through, so a second error ends at the
// first line. Cleaning up before the signals lets a slot of onFail start a new download to the
// same path.
void OrvelHttpFileRequest::fail(int errType, int errCode, const QString &err, OrvelRequestOutcome::Kind kind)
{
    if (!m_outcome.take(kind))
        return;
    abortRequest();
    emit onFail(errType, errCode, err);
    emit onFinish();
}

void OrvelHttpFileRequest::quit()
{
    if (!m_outcome.take(OrvelRequestOutcome::Cancelled))
        return;
    qInfo() << "quit file request : " << OrvelHttpManager::logSafeUrl(m_url);
    abortRequest();
    emit onQuit();
    emit onFinish();
}

const QString &OrvelHttpFileRequest::getUrl() const
{
    return m_url;
}

QString OrvelHttpFileRequest::getFilePath() const
{
    return m_filePath;
}

int OrvelHttpFileRequest::getTimeout() const
{
    return m_timeout;
}

bool OrvelHttpFileRequest::isSpeedTested() const
{
    return m_testSpeed;
}

void OrvelHttpFileRequest::setMaxBytes(qint64 maxBytes)
{
    // A negative limit becomes 0 and so means no limit. The later checks compare strictly: with a
    // limit of 1000, a file of 1000 bytes passes and one of 1001 fails.
    m_maxBytes = qMax<qint64>(0, maxBytes);
}

void OrvelHttpFileRequest::failTooLarge(qint64 size)
{
    qWarning() << "request file too large :" << OrvelHttpManager::logSafeUrl(m_url) << size << "bytes, limit"
               << m_maxBytes;
    fail(HTTP_ERROR_NETWORK, QNetworkReply::UnknownContentError, QStringLiteral("network error !"));
}

// Turns down an oversized file by its Content-Length as soon as the headers are in. Without a
// readable header known stays false, and the counting in onReadyRead and onReplyFinished has to
// catch it.
void OrvelHttpFileRequest::onMetaDataChanged()
{
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply || m_maxBytes <= 0)
        return;
    bool known = false;
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && declared > m_maxBytes)
        failTooLarge(declared);
}

void OrvelHttpFileRequest::onReadyRead()
{
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    // Counted here as well, before it is read: the network layer reports progress at most every
    // 100 ms, so the last report can lag behind what has arrived.
    m_received = qMax(m_received, m_taken + reply->bytesAvailable());
    // Checked before the data is passed on, with the waiting bytes included: 65536 taken and 4000
    // waiting count as 69536.
    if (m_maxBytes > 0 && m_received > m_maxBytes) {
        failTooLarge(m_received);
        return;
    }
    if (!m_sink) {
        const QByteArray data = reply->readAll();
        m_taken += data.size();
        m_response.append(data);
        return;
    }
    if (!takeAvailable(reply)) {
        qWarning() << "file write fail : " << m_filePath << m_sink->errorString();
        fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("write file error !"));
    }
}

// Copies what the reply holds into the sink's buffers and hands each full one to the writer.
// Reading into recycled buffers (rather than readAll's fresh array per read) keeps the memory
// the download touches small and warm.
bool OrvelHttpFileRequest::takeAvailable(QNetworkReply *reply)
{
    while (reply->bytesAvailable() > 0) {
        if (m_chunk.isEmpty()) {
            m_chunk = m_sink->takeBuffer();
            m_chunkFilled = 0;
        }
        // Reads only what still fits: a 1000-byte buffer holding 700 asks for 300 at most. A
        // part-filled buffer stays in m_chunk for the next call.
        const qint64 n = reply->read(m_chunk.data() + m_chunkFilled, m_chunk.size() - m_chunkFilled);
        if (n <= 0)
            break;
        m_chunkFilled += int(n);
        m_taken += n;
        if (m_chunkFilled == m_chunk.size() && !flushChunk())
            return false;
    }
    return true;
}

// Hands the buffer over cut to the bytes really read, since what lies beyond them is not part of
// the file. The exchange leaves m_chunk empty, which makes takeAvailable fetch another buffer.
// With nothing pending, as when the file ended on a buffer boundary, it reports success.
bool OrvelHttpFileRequest::flushChunk()
{
    if (m_chunk.isEmpty())
        return true;
    m_chunk.resize(m_chunkFilled);
    m_chunkFilled = 0;
    return m_sink->write(std::exchange(m_chunk, QByteArray()));
}

void OrvelHttpFileRequest::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_outcome.isTaken())
        return;
    m_received = qMax(m_received, received);

    // The speed and time left are for the log only; once a second is plenty.
    const qint64 now = m_clock.elapsed();
    if (m_lastLogMs < 0 || now - m_lastLogMs >= 1000 || (total > 0 && received >= total)) {
        // The first entry measures from the start of the clock, later ones from the entry before.
        // Going from 100000 bytes at 2000 ms to 300000 at 3000 ms gives 200000 bytes per second;
        // with a total of 500000, the time left is 1 second.
        const qint64 interval = m_lastLogMs < 0 ? now : now - m_lastLogMs;
        const double speed = interval > 0 ? (received - m_lastLogReceived) * 1000.0 / interval : 0.0;
        const int left = (speed > 0 && total > received) ? int(std::ceil((total - received) / speed)) : 0;
        qInfo() << "Speed :" << OrvelHelper::formatSpeed(speed) << "LeftTime :" << OrvelHelper::formatDuration(left);
        m_lastLogMs = now;
        m_lastLogReceived = received;
    }

    // An unknown total (-1) or an empty body reads as no progress, never as a negative one.
    float progress = 0.0f;
    if (total > 0 && received > 0)
        progress = float(double(qMin(received, total)) / double(total));
    // The network layer reports progress at most every 100 ms, so this line stays rare.
    qDebug() << "request file : " << OrvelHttpManager::logSafeUrl(m_url) << " progress :" << progress;
    emit onProgress(progress);
}

void OrvelHttpFileRequest::onReplyFinished()
{
    m_timeoutTimer.stop();
    m_speedTimer.stop();
    QNetworkReply *reply = m_outcome.reply();
    if (m_outcome.isTaken() || !reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        onReplyError(reply->error());
        return;
    }
    // Bytes that came with the end of the transfer may still sit in the reply, and the last buffer
    // may be part-filled, so both are passed on before the sink is finished.
    QByteArray rest;
    bool written = true;
    if (m_sink)
        written = takeAvailable(reply) && flushChunk();
    else
        rest = reply->readAll();
    m_taken += rest.size();
    m_received = qMax(m_received, m_taken);
    // Counted again with the last bytes, still ahead of commit, so an oversized file does not
    // reach its destination.
    if (m_maxBytes > 0 && m_received > m_maxBytes) {
        failTooLarge(m_received);
        return;
    }

    if (!m_isUpload) {
        // The writer is at most a bounded queue behind: wait for it to put everything on disk.
        if (!m_sink || !written || !m_sink->finish()) {
            qWarning() << "file write fail : " << m_filePath << (m_sink ? m_sink->errorString() : QString());
            fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("write file error !"));
            return;
        }
        // finish has to come first, as the digest covers the file only once the writer has taken
        // in all of it. The comparison is case-sensitive, and an empty m_md5 skips it.
        if (!m_md5.isEmpty()) {
            const QString actual = m_sink->md5();
            if (actual != m_md5) {
                qWarning() << "md5 验证失败!" << m_filePath;
                fail(HTTP_ERROR_MD5, OrvelHttpErrorCode::MD5, QStringLiteral("md5 error !"));
                return;
            }
        }
        if (!m_sink->commit()) {
            qWarning() << "file commit fail : " << m_filePath << m_sink->errorString();
            fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("create file error !"));
            return;
        }
        m_sink.reset();
    } else {
        m_response.append(rest);
    }

    // Done before onSuccess, so a slot that sends the next request already finds the new session
    // id in OrvelHttpManager.
    saveSessionCookie();
    qInfo() << "request file success :" << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    m_outcome.take(OrvelRequestOutcome::Succeeded);
    emit onSuccess(m_isUpload ? QString::fromUtf8(m_response) : QString());
    emit onFinish();
}

void OrvelHttpFileRequest::onReplyError(QNetworkReply::NetworkError code)
{
    if (m_outcome.isTaken() || !m_outcome.reply())
        return;
    if (code == QNetworkReply::SslHandshakeFailedError) {
        onReplysslError({});
        return;
    }
    m_outcome.markReplyFailed();
    qWarning() << "request file network  err : code is "
               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code)
               << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    // errCode is Qt's own error value, so a 404 answer arrives as ContentNotFoundError, 203.
    fail(HTTP_ERROR_NETWORK, int(code), QStringLiteral("network error !"));
}

void OrvelHttpFileRequest::onReplysslError(const QList<QSslError> &errors)
{
    if (m_outcome.isTaken() || !m_outcome.reply())
        return;
    qWarning() << "request file ssl err : " << OrvelHttpManager::logSafeUrl(m_url) << m_filePath << errors;
    // The reply fails the handshake by itself; it is released with this request.
    m_outcome.take(OrvelRequestOutcome::Failed);
    // Takes the place of stopReply, which is why the steps of fail are spelled out here with this
    // one changed.
    m_outcome.leaveAfterSslError();
    discardFile();
    emit onFail(HTTP_ERROR_SSL, OrvelHttpErrorCode::TRANSFER, QStringLiteral("download ssl error !"));
    emit onFinish();
}

void OrvelHttpFileRequest::onTimeout()
{
    if (m_outcome.isTaken())
        return;
    qWarning() << "request file time out : " << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    fail(HTTP_ERROR_TIMEOUT, OrvelHttpErrorCode::TRANSFER, QStringLiteral("download file out of time !"), OrvelRequestOutcome::TimedOut);
}

void OrvelHttpFileRequest::onTestNetworkSpeed()
{
    if (m_outcome.isTaken() || !m_testSpeed)
        return;
    const int window = OrvelHttpTiming::speedTestWindowMs();
    // Bytes times 1000 over milliseconds gives bytes per second: 512000 bytes in a window of 5000
    // ms make 102400, or 100 KB/s after the division by 1024. The timer has run since the
    // constructor, so time spent connecting counts as well. It fires once, so a later drop in
    // speed is left to the time limit.
    m_averageSpeed = double(m_received) * 1000.0 / double(window);
    qInfo() << "m_averageDownloadSpeed:" << m_averageSpeed << "average Download speed is "
            << OrvelHelper::formatSpeed(m_averageSpeed);
    if (m_averageSpeed / 1024.0 < OrvelHttpTiming::kMinimumSpeedKBps) {
        qWarning() << QStringLiteral("Download speed < %1 KB/S").arg(OrvelHttpTiming::kMinimumSpeedKBps);
        fail(HTTP_ERROR_SLOW, OrvelHttpErrorCode::SLOW, QStringLiteral("Slow download !"), OrvelRequestOutcome::TooSlow);
    }
}

void OrvelHttpFileRequest::saveSessionCookie()
{
    OrvelHttpManager::instance().captureSessionCookie(m_outcome.reply());
}
