/*
 * Turns a picture URL into a file on disk, with the file's existence as the cache test. getImage
 * returns the path, refuses through a queued failure signal, or starts a download and records it
 * in m_pending with its own timer. Success, failure, finish and the time limit each clear that
 * record, whichever comes first. Decoding is separate: readImage checks the size in the header
 * before it reads any pixels.
 */
#include "http/OrvelImageUtils.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelHttpTiming.h"
#include "utils/OrvelHelper.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

OrvelImageUtils &OrvelImageUtils::instance()
{
    static OrvelImageUtils utils;
    return utils;
}

QString OrvelImageUtils::localPathFor(const QString &url)
{
    static const QStringList known{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    // The suffix comes from the URL's path alone, so the query doesn't count: /a/b.PNG?v=2 gives
    // png, while /a/b.php falls back to img.
    const QString suffix = QFileInfo(QUrl(url).path()).suffix().toLower();
    return OrvelHelper::getTempPath()
        + OrvelHelper::cacheFileName(url, known.contains(suffix) ? suffix : QStringLiteral("img"));
}

QImage OrvelImageUtils::readImage(const QString &path, qint64 maxPixels)
{
    // The suffix is tried first; a picture whose content says otherwise is still recognised.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        if (QFileInfo::exists(path))
            qWarning() << "picture without a readable size refused:" << path << reader.errorString();
        return QImage();
    }
    // Widened to 64 bits before multiplying, since two int sides can overflow: 65536 x 65536 is
    // 2^32. A picture of exactly 8192 x 8192 meets the default budget and passes.
    if (qint64(size.width()) * qint64(size.height()) > maxPixels) {
        qWarning() << "picture too large refused:" << path << size;
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull())
        qWarning() << "picture not decoded:" << path << reader.errorString();
    return image;
}

bool OrvelImageUtils::isPending(const QString &url) const
{
    return m_pending.contains(url);
}

// Queued, so getImage has returned its empty string before listeners hear of the refusal.
void OrvelImageUtils::refuseLater(const QString &url, const QString &filePath)
{
    QTimer::singleShot(0, this, [this, url, filePath] { emit onImageDownloadFail(url, filePath); });
}

QString OrvelImageUtils::getImage(const QString &url, const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        return filePath;
    // A URL in flight is joined, not fetched twice; the signal that follows carries the filePath
    // of the call that started the download.
    if (m_pending.contains(url))
        return QString();

    if (!OrvelHelper::isInsideFolder(filePath, OrvelHelper::getCachePath())) {
        qWarning() << "image path outside the cache refused:" << filePath;
        refuseLater(url, filePath);
        return QString();
    }
    // file:, data: and the like would copy local or inline content into the cache.
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "image url refused, scheme:" << scheme;
        refuseLater(url, filePath);
        return QString();
    }

    OrvelHttpFileRequest *request = OrvelHttpApi::downloadFile(url, filePath, QString(), false);
    request->setMaxBytes(kMaxImageBytes);
    connect(request, &OrvelHttpFileRequest::onSuccess, this, &OrvelImageUtils::onDownloadSuccess);
    connect(request, &OrvelHttpFileRequest::onFail, this, &OrvelImageUtils::onDownloadFail);

    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(OrvelHttpTiming::scaledTimeout(kDownloadTimeLimitMs));
    connect(timer, &QTimer::timeout, this, [this, url] { onTimeLimit(url); });
    // Whatever the outcome, the URL is free again afterwards.
    connect(request, &OrvelHttpFileRequest::onFinish, this, [this, url, request] {
        const auto it = m_pending.find(url);
        // The request is compared because a listener of the outcome signal may already have called
        // getImage again for this URL, which puts a newer download under the same key.
        if (it != m_pending.end() && it->request == request) {
            if (it->timer)
                it->timer->deleteLater();
            m_pending.erase(it);
        }
    });
    m_pending.insert(url, Pending{request, timer});
    timer->start();
    return QString();
}

void OrvelImageUtils::onTimeLimit(const QString &url)
{
    const auto it = m_pending.find(url);
    if (it == m_pending.end())
        return;
    const Pending pending = it.value();
    // The entry was copied first because erase invalidates the iterator. It has to be erased here,
    // as the disconnect below also cuts off the onFinish cleanup, and before the failure signal,
    // so that a listener can ask for the URL again.
    m_pending.erase(it);
    if (pending.timer)
        pending.timer->deleteLater();
    if (!pending.request)
        return;
    const QString filePath = pending.request->getFilePath();
    qWarning() << "image download gave up after its time limit:" << OrvelHttpManager::logSafeUrl(url);
    // quit() removes the temporary file; its onQuit is not one of ours.
    pending.request->disconnect(this);
    pending.request->quit();
    emit onImageDownloadFail(url, filePath);
}

// Relies on sender(), so it works only when called from a slot that a request's signal has
// invoked. The entry is erased before the caller emits, so listeners already see the URL as free.
bool OrvelImageUtils::takeFinished(QString *url, QString *filePath)
{
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request)
        return false;
    *url = request->getUrl();
    *filePath = request->getFilePath();
    const auto it = m_pending.find(*url);
    if (it != m_pending.end() && it->request == request) {
        if (it->timer)
            it->timer->deleteLater();
        m_pending.erase(it);
    }
    return true;
}

void OrvelImageUtils::onDownloadSuccess()
{
    QString url, filePath;
    if (takeFinished(&url, &filePath))
        emit onImageDownload(url, filePath);
}

void OrvelImageUtils::onDownloadFail()
{
    QString url, filePath;
    if (takeFinished(&url, &filePath))
        emit onImageDownloadFail(url, filePath);
}
