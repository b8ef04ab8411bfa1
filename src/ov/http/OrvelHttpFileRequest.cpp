#include "http/OrvelHttpFileRequest.h"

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
#include <QSaveFile>
#include <QtDebug>

#include <cmath>

OrvelHttpFileRequest::OrvelHttpFileRequest(QNetworkReply *reply, const QString &url, const QString &filePath,
                                           bool isUpload, int timeout, QFile *file, const QString &md5,
                                           bool testSpeed)
    : m_reply(reply)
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
    connect(this, &OrvelHttpFileRequest::onFinish, this, &QObject::deleteLater);
    m_clock.start();

    if (!reply) {
        // Nothing was sent. Report it once the creator has connected.
        QTimer::singleShot(0, this, [this] {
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
    connect(reply, &QNetworkReply::finished, this, &OrvelHttpFileRequest::onReplyFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &OrvelHttpFileRequest::onReplyError);
    connect(reply, &QNetworkReply::sslErrors, this, &OrvelHttpFileRequest::onReplysslError);
    connect(reply, &QNetworkReply::downloadProgress, this, &OrvelHttpFileRequest::onDownloadProgress);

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

    if (!isUpload && !initFile()) {
        // Reported on the next turn, after the creator has connected to us.
        takeOutcome();
        m_failed = true;
        abortRequest();
        QTimer::singleShot(0, this, [this] {
            emit onFail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("create file error !"));
            emit onFinish();
        });
    }
}

OrvelHttpFileRequest::~OrvelHttpFileRequest()
{
    m_timeoutTimer.stop();
    m_speedTimer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        OrvelHttpManager::stopReply(reply, this, m_replyFailed);
        reply->deleteLater();
    }
    discardFile();
}

bool OrvelHttpFileRequest::initFile()
{
    const QFileInfo info(m_filePath);
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists())
        OrvelHelper::makeDirPath(folder + QLatin1Char('/'));
    m_saveFile = std::make_unique<QSaveFile>(m_filePath);
    if (info.fileName().isEmpty() || info.isDir() || !m_saveFile->open(QIODevice::WriteOnly)) {
        qWarning() << "file open fail : " << m_filePath;
        m_saveFile.reset();
        return false;
    }
    return true;
}

bool OrvelHttpFileRequest::writeChunk(const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    if (m_saveFile->write(data) != data.size() || !m_saveFile->flush()) {
        qWarning() << "file write fail : " << m_filePath << m_saveFile->errorString();
        return false;
    }
    m_hash.addData(data);
    return true;
}

void OrvelHttpFileRequest::discardFile()
{
    // An uncommitted QSaveFile removes its temporary file.
    if (m_saveFile) {
        m_saveFile->cancelWriting();
        m_saveFile.reset();
    }
}

void OrvelHttpFileRequest::abortRequest()
{
    OrvelHttpManager::stopReply(m_reply, this, m_replyFailed);
    discardFile();
}

bool OrvelHttpFileRequest::takeOutcome()
{
    if (m_reported)
        return false;
    m_reported = true;
    m_timeoutTimer.stop();
    m_speedTimer.stop();
    return true;
}

void OrvelHttpFileRequest::fail(int errType, int errCode, const QString &err)
{
    if (!takeOutcome())
        return;
    m_failed = true;
    abortRequest();
    emit onFail(errType, errCode, err);
    emit onFinish();
}

void OrvelHttpFileRequest::quit()
{
    if (m_reported)
        return;
    qInfo() << "quit file request : " << OrvelHttpManager::logSafeUrl(m_url);
    m_cancelled = true;
    takeOutcome();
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

void OrvelHttpFileRequest::onReadyRead()
{
    if (m_reported || !m_reply)
        return;
    const QByteArray data = m_reply->readAll();
    // Counted here as well: the network layer reports progress at most every 100 ms, so the last
    // report can lag behind what has arrived.
    m_received += data.size();
    if (m_saveFile) {
        if (!writeChunk(data))
            fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("write file error !"));
    } else {
        m_response.append(data);
    }
}

void OrvelHttpFileRequest::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_reported)
        return;
    m_received = qMax(m_received, received);

    // The speed and time left are for the log only; once a second is plenty.
    const qint64 now = m_clock.elapsed();
    if (m_lastLogMs < 0 || now - m_lastLogMs >= 1000 || (total > 0 && received >= total)) {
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
    emit onProgress(progress);
}

void OrvelHttpFileRequest::onReplyFinished()
{
    m_timeoutTimer.stop();
    m_speedTimer.stop();
    if (m_reported || !m_reply)
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        onReplyError(m_reply->error());
        return;
    }
    const QByteArray rest = m_reply->readAll();

    if (!m_isUpload) {
        if (!m_saveFile || !writeChunk(rest)) {
            fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("write file error !"));
            return;
        }
        if (!m_md5.isEmpty()) {
            const QString actual = QString::fromLatin1(m_hash.result().toHex());
            if (actual != m_md5) {
                qWarning() << "md5 验证失败!" << m_filePath;
                fail(HTTP_ERROR_MD5, OrvelHttpErrorCode::MD5, QStringLiteral("md5 error !"));
                return;
            }
        }
        if (!m_saveFile->commit()) {
            qWarning() << "file commit fail : " << m_filePath << m_saveFile->errorString();
            m_saveFile.reset();
            fail(HTTP_ERROR_FILE, OrvelHttpErrorCode::TRANSFER, QStringLiteral("create file error !"));
            return;
        }
        m_saveFile.reset();
    } else {
        m_response.append(rest);
    }

    saveSessionCookie();
    qInfo() << "request file success :" << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    takeOutcome();
    emit onSuccess(m_isUpload ? QString::fromUtf8(m_response) : QString());
    emit onFinish();
}

void OrvelHttpFileRequest::onReplyError(QNetworkReply::NetworkError code)
{
    if (m_reported || !m_reply)
        return;
    if (code == QNetworkReply::SslHandshakeFailedError) {
        onReplysslError({});
        return;
    }
    m_replyFailed = true;
    qWarning() << "request file network  err : code is "
               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code)
               << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    fail(HTTP_ERROR_NETWORK, int(code), QStringLiteral("network error !"));
}

void OrvelHttpFileRequest::onReplysslError(const QList<QSslError> &errors)
{
    if (m_reported || !m_reply)
        return;
    qWarning() << "request file ssl err : " << OrvelHttpManager::logSafeUrl(m_url) << m_filePath << errors;
    // Inside the sslErrors handler the network thread waits for us: leave the reply to fail the
    // handshake by itself (it is released with this request) and tear down the pooled
    // connection afterwards.
    takeOutcome();
    m_failed = true;
    m_reply->disconnect(this);
    m_replyFailed = true;
    discardFile();
    OrvelHttpManager::instance().clearConnectionCacheLater();
    emit onFail(HTTP_ERROR_SSL, OrvelHttpErrorCode::TRANSFER, QStringLiteral("download ssl error !"));
    emit onFinish();
}

void OrvelHttpFileRequest::onTimeout()
{
    if (m_reported)
        return;
    m_timedOut = true;
    qWarning() << "request file time out : " << OrvelHttpManager::logSafeUrl(m_url) << m_filePath;
    fail(HTTP_ERROR_TIMEOUT, OrvelHttpErrorCode::TRANSFER, QStringLiteral("download file out of time !"));
}

void OrvelHttpFileRequest::onTestNetworkSpeed()
{
    if (m_reported || !m_testSpeed)
        return;
    const int window = OrvelHttpTiming::speedTestWindowMs();
    m_averageSpeed = double(m_received) * 1000.0 / double(window);
    qInfo() << "m_averageDownloadSpeed:" << m_averageSpeed << "average Download speed is "
            << OrvelHelper::formatSpeed(m_averageSpeed);
    if (m_averageSpeed / 1024.0 < OrvelHttpTiming::kMinimumSpeedKBps) {
        qWarning() << QStringLiteral("Download speed < %1 KB/S").arg(OrvelHttpTiming::kMinimumSpeedKBps);
        m_tooSlow = true;
        fail(HTTP_ERROR_SLOW, OrvelHttpErrorCode::SLOW, QStringLiteral("Slow download !"));
    }
}

void OrvelHttpFileRequest::saveSessionCookie()
{
    OrvelHttpManager::instance().captureSessionCookie(m_reply);
}
