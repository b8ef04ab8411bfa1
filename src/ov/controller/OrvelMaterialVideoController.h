#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelMaterialVideoInfo.h"
#include "utils/OrvelViewIds.h"

#include <QMap>
#include <QPointer>
#include <QVector>

class NxAny;
class OrvelHttpFileRequest;
class OrvelMaterialVideoView;

// The current class's videos for the video list: downloads a video into the cache when its row
// asks, retries a failed download once on the backup address, and restarts the downloads in
// flight on the other line when the user switches lines. A download failed for good puts its
// row back to "not downloaded", so the user can try again.
class OrvelMaterialVideoController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMaterialVideoController(const QString &name = OrvelViewIds::MATERIAL_VIDEO);
    ~OrvelMaterialVideoController() override;

    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    // Forgets the list and quits every download in flight (their partial files are removed).
    void releaseView() override;

    // Starts one download of the video with this url or backupUrl into its cache file; only http
    // and https addresses. A user's download (testSpeed) fails when it is slower than 50 KB/s.
    void downloadVideo(const QString &url, bool testSpeed);
    // The first video whose url or backupUrl is this address, or null.
    OrvelMaterialVideoInfo *findVideoByUrl(const QString &url);

    QVector<OrvelMaterialVideoInfo> videos() const { return m_videos; }
    QStringList pendingUrls() const { return m_pending.keys(); }

private:
    void onSwitchDownloadLine(const QString &event, const NxAny &data);
    void onVideoControlEvent(const QString &event, const NxAny &data);
    void onDownloadProgress(const QString &url, float progress);
    void onDownloadSuccess(const QString &url);
    void onDownloadFail(const QString &url, int errType, int errCode);
    void onDownloadQuit();
    // Quits every pending download (each removes its partial file) and returns what was pending.
    QMap<QString, QPointer<OrvelHttpFileRequest>> quitAll();
    // True when this request is still the one pending for its url (and takes it out of the map).
    bool takePending(const QString &url, OrvelHttpFileRequest *request);

    QVector<OrvelMaterialVideoInfo> m_videos;
    QMap<QString, QPointer<OrvelHttpFileRequest>> m_pending;
    QPointer<OrvelMaterialVideoView> m_view;
};
