/*
 * Answers a picture request from disk, or starts a download and reports its end by signal.
 * getImage records the request in m_pending under its URL; the request's signals lead to the two
 * slots, which free the URL through takeFinished and then broadcast.
 */
#include "utils/OrvelImageUtils.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "utils/OrvelHelper.h"

#include <QFileInfo>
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
    // Taking the path first drops the query, so "a.PNG?v=2" yields "png".
    const QString suffix = QFileInfo(QUrl(url).path()).suffix().toLower();
    return OrvelHelper::getTempPath()
        + OrvelHelper::cacheFileName(url, known.contains(suffix) ? suffix : QStringLiteral("img"));
}

bool OrvelImageUtils::isPending(const QString &url) const
{
    return m_pending.contains(url);
}

QString OrvelImageUtils::getImage(const QString &url, const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        return filePath;
    // This caller is served by the running download, whose broadcast carries the first call's
    // filePath.
    if (m_pending.contains(url))
        return QString();

    if (!OrvelHelper::isInsideFolder(filePath, OrvelHelper::getCachePath())) {
        qWarning() << "image path outside the cache refused:" << filePath;
        // Deferred to the event loop, so the caller has its empty result before the failure
        // arrives.
        QTimer::singleShot(0, this, [this, url, filePath] { emit onImageDownloadFail(url, filePath); });
        return QString();
    }

    OrvelHttpFileRequest *request = OrvelHttpApi::downloadFile(url, filePath, QString(), false);
    connect(request, &OrvelHttpFileRequest::onSuccess, this, &OrvelImageUtils::onDownloadSuccess);
    connect(request, &OrvelHttpFileRequest::onFail, this, &OrvelImageUtils::onDownloadFail);
    // Whatever the outcome, the URL is free again afterwards.
    connect(request, &OrvelHttpFileRequest::onFinish, this, [this, url, request] {
        // A listener may already have started a new download for this URL; the comparison keeps
        // that newer entry.
        if (m_pending.value(url) == request)
            m_pending.remove(url);
    });
    m_pending.insert(url, request);
    return QString();
}

bool OrvelImageUtils::takeFinished(QString *url, QString *filePath)
{
    // sender() is null outside a signal delivery, so this works only from the slots.
    auto *request = qobject_cast<OrvelHttpFileRequest *>(sender());
    if (!request)
        return false;
    *url = request->getUrl();
    *filePath = request->getFilePath();
    // Freed before the broadcast, so a listener can request the same URL again at once.
    m_pending.remove(*url);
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
