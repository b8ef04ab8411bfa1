/*
 * Downloads the class's videos into the cache and steers each download through retry, line switch
 * and cancellation. m_pending maps an address to the request now responsible for it; a signal from
 * a request that is no longer in the map is ignored. Results are matched to videos by address
 * through findVideoByUrl, which accepts the main or the backup address, so both lines lead to the
 * same entry. The retried flag on that entry ends the chain: a failure after it is set goes to the
 * view instead of starting another download.
 */
#include "controller/OrvelMaterialVideoController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/bottom/OrvelMaterialVideoView.h"

#include "NxAnyContent.h"

#include <QDebug>
#include <QUrl>

OrvelMaterialVideoController::OrvelMaterialVideoController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::VIDEO_CONTROL, &OrvelMaterialVideoController::onVideoControlEvent, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelMaterialVideoController::onSwitchDownloadLine, this);
}

OrvelMaterialVideoController::~OrvelMaterialVideoController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::VIDEO_CONTROL, &OrvelMaterialVideoController::onVideoControlEvent, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_DOWNLOAD_LINE, &OrvelMaterialVideoController::onSwitchDownloadLine, this);
    quitAll();
}

void OrvelMaterialVideoController::onInvalidated()
{
    OrvelSessionData &session = OrvelSessionData::instance();
    // Replaces the entries while downloads may be running, which is why the handlers keep an
    // address and not a pointer into m_videos. A result for an address missing from the new list
    // has no effect.
    m_videos = session.getClassMaterial(session.getClassId()).videos;
    qInfo() << "video list:" << m_videos.size() << "videos";
    if (m_view)
        m_view->setVideoList(m_videos);
}

void OrvelMaterialVideoController::setupView(IOrvelView *bound)
{
    OrvelController::setupView(bound);
    // A view of another type leaves the current binding as it is.
    if (auto *list = dynamic_cast<OrvelMaterialVideoView *>(bound))
        m_view = list;
}

void OrvelMaterialVideoController::releaseView()
{
    OrvelController::releaseView();
    m_view = nullptr;
    quitAll();
}

OrvelMaterialVideoInfo *OrvelMaterialVideoController::findVideoByUrl(const QString &url)
{
    // A video without a backup has an empty backupUrl, so an empty address would otherwise match
    // it.
    if (url.isEmpty())
        return nullptr;
    for (OrvelMaterialVideoInfo &video : m_videos) {
        if (video.url == url || video.backupUrl == url)
            return &video;
    }
    return nullptr;
}

void OrvelMaterialVideoController::downloadVideo(const QString &url, bool testSpeed)
{
    const OrvelMaterialVideoInfo *video = findVideoByUrl(url);
    if (!video) {
        qWarning() << "video download: no video of that address";
        return;
    }
    const QString id = video->id;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    const bool web = address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    if (!web || !OrvelHelper::isInsideFolder(video->localPath, OrvelHelper::getVideoPath())) {
        qWarning() << "video download refused (not an http(s) address or a file outside the video folder), video" << id;
        // Nothing will report on this address: treat it as a failed download.
        onDownloadFail(url, 0, 0);
        return;
    }
    // Taken out of the map before it is quit, so that whatever the old request still reports finds
    // no entry and cannot count as a failure of the new one. Both would write to the same local
    // file.
    if (QPointer<OrvelHttpFileRequest> earlier = m_pending.take(url))
        earlier->quit();
    OrvelHttpFileRequest *request = OrvelHttpApi::downloadFile(url, video->localPath, QString(), testSpeed);
    if (!request)
        return;
    m_pending.insert(url, request);
    qInfo() << "video download started, video" << id << (testSpeed ? "with speed test" : "");
    connect(request, &OrvelHttpFileRequest::onProgress, this, [this, url, request](float progress) {
        if (m_pending.value(url) == request)
            onDownloadProgress(url, progress);
    });
    connect(request, &OrvelHttpFileRequest::onSuccess, this, [this, url, request](const QString &) {
        if (takePending(url, request))
            onDownloadSuccess(url);
    });
    connect(request, &OrvelHttpFileRequest::onFail, this, [this, url, request](int type, int code, const QString &) {
        if (takePending(url, request))
            onDownloadFail(url, type, code);
    });
    connect(request, &OrvelHttpFileRequest::onQuit, this, &OrvelMaterialVideoController::onDownloadQuit);
}

QMap<QString, QPointer<OrvelHttpFileRequest>> OrvelMaterialVideoController::quitAll()
{
    // The map is emptied before the first quit, so signals raised by quitting cannot pass
    // takePending and set off a retry. The copy handed back is useful for its addresses; the
    // requests in it have been told to quit.
    const auto pending = m_pending;
    m_pending.clear();
    for (const QPointer<OrvelHttpFileRequest> &request : pending) {
        if (request)
            request->quit();
    }
    return pending;
}

bool OrvelMaterialVideoController::takePending(const QString &url, OrvelHttpFileRequest *request)
{
    // A request quit or replaced earlier is no longer the one for its address.
    const auto it = m_pending.find(url);
    if (it == m_pending.end() || it.value() != request)
        return false;
    m_pending.erase(it);
    return true;
}

void OrvelMaterialVideoController::onDownloadProgress(const QString &url, float progress)
{
    const OrvelMaterialVideoInfo *video = findVideoByUrl(url);
    if (video && m_view)
        m_view->setDownloadProgress(progress, video->id);
}

void OrvelMaterialVideoController::onDownloadSuccess(const QString &url)
{
    OrvelMaterialVideoInfo *video = findVideoByUrl(url);
    if (!video)
        return;
    qInfo() << "video downloaded, video" << video->id;
    video->downloaded = true;
    if (m_view)
        m_view->setVideoDownloaded(video->id);
}

// Example: the main address fails with retried false and a backup set, so retried becomes true and
// the backup is started. If that fails too, or downloadVideo refuses it and calls back here, the
// flag is already set and the row is told. The flag has to be set before downloadVideo, because a
// refusal re-enters this method at once and would otherwise recurse without end.
void OrvelMaterialVideoController::onDownloadFail(const QString &url, int errType, int errCode)
{
    OrvelMaterialVideoInfo *video = findVideoByUrl(url);
    if (!video)
        return;
    qWarning() << "video download failed, video" << video->id << "type" << errType << "code" << errCode;
    if (!video->retried && !video->backupUrl.isEmpty()) {
        video->retried = true;
        downloadVideo(video->backupUrl, false);
        return;
    }
    // Failed for good: the row offers the download again.
    qWarning() << "video download given up, video" << video->id;
    if (m_view)
        m_view->setDownloadFailed(video->id);
}

void OrvelMaterialVideoController::onDownloadQuit()
{
    qInfo() << "OrvelMaterialVideoController::onDownloadQuit";
}

void OrvelMaterialVideoController::onSwitchDownloadLine(const QString &, const NxAny &data)
{
    const bool main = nxAnyValue<bool>(data);
    // Works from the returned copy because downloadVideo inserts into m_pending during the loop.
    // Downloads not in flight are left alone.
    const auto pending = quitAll();
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        OrvelMaterialVideoInfo *video = findVideoByUrl(it.key());
        if (!video)
            continue;
        // The key may be either address of the video, so the new one is chosen from the entry:
        // true in the event selects url, false backupUrl.
        const QString restart = main ? video->url : video->backupUrl;
        // Uses up the retry, so a failure on the line the user chose is reported and does not move
        // the download to the backup address.
        video->retried = true;
        downloadVideo(restart, false);
    }
}

void OrvelMaterialVideoController::onVideoControlEvent(const QString &, const NxAny &data)
{
    const QString id = nxAnyValue<QString>(data);
    if (m_view)
        m_view->setVideoPaused(id);
}
