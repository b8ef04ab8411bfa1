/*
 * Keeps the list of the class's voice files, notes which are already on disk and fetches a missing
 * one when asked. onInvalidated builds m_voices from the session's class material and fixes each
 * entry's cache path through localPathOf; downloadVoice and onVoiceDownloaded then find their
 * entry by URL, so the list has to be built before a download can start. The view may be absent,
 * so it is tested before each use.
 */
#include "controller/OrvelLiveVoiceController.h"

#include "app/OrvelEvents.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/bottom/OrvelLiveVoiceView.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

OrvelLiveVoiceController::OrvelLiveVoiceController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVoiceController::onSwitchEngine, this);
}

OrvelLiveVoiceController::~OrvelLiveVoiceController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SWITCH_ENGINE, &OrvelLiveVoiceController::onSwitchEngine, this);
}

// The extension comes from the URL's path alone, in lower case, so a query does not disturb it:
// /a/Song.MP3 gives mp3, while /get.php is not in the list and gives audio. The name is appended
// to the folder without a separator, so getVoicePath has to end in one. An empty result means the
// file would lie outside the cache.
QString OrvelLiveVoiceController::localPathOf(const QString &url)
{
    // Named by the whole URL, not its last segment: two voices ending in one file name keep
    // their own files, and nothing a URL says can point outside the cache.
    static const QStringList audio{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("ogg"),
                                   QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("flac")};
    const QString suffix = QFileInfo(QUrl(url).path()).suffix().toLower();
    const QString folder = OrvelHelper::getVoicePath();
    const QString path = folder + OrvelHelper::cacheFileName(url, audio.contains(suffix) ? suffix : QStringLiteral("audio"));
    return OrvelHelper::isInsideFolder(path, folder) ? path : QString();
}

void OrvelLiveVoiceController::onInvalidated()
{
    OrvelSessionData &session = OrvelSessionData::instance();
    const OrvelClassMaterial material = session.getClassMaterial(session.getClassId());
    m_voices.clear();
    for (const auto &voice : material.voices) {
        OrvelVoiceInfo info;
        info.name = voice.first;
        info.url = voice.second;
        info.localPath = localPathOf(voice.second);
        // The disk decides, so a file fetched earlier for the same URL counts as downloaded. An
        // entry with an empty path stays in the list, but downloadVoice refuses it.
        info.downloaded = !info.localPath.isEmpty() && QFileInfo(info.localPath).isFile();
        m_voices.append(info);
    }
    qInfo() << "voice list:" << m_voices.size() << "voices";
    if (m_view)
        m_view->setVoiceList(m_voices);
}

void OrvelLiveVoiceController::setupView(IOrvelView *view)
{
    OrvelController::setupView(view);
    m_view = dynamic_cast<OrvelLiveVoiceView *>(view);
}

void OrvelLiveVoiceController::releaseView()
{
    OrvelController::releaseView();
    m_view = nullptr;
}

void OrvelLiveVoiceController::downloadVoice(const QString &url)
{
    auto it = std::find_if(m_voices.cbegin(), m_voices.cend(), [&url](const OrvelVoiceInfo &v) { return v.url == url; });
    if (it == m_voices.cend())
        return;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || it->localPath.isEmpty()) {
        qWarning() << "voice not downloaded: not an http or https address";
        return;
    }
    OrvelHttpFileRequest *request = OrvelHttpApi::downloadFile(url, it->localPath, QString(), false);
    if (!request)
        return;
    ++m_downloads;
    // The URL is captured by value and looked up again on arrival: onInvalidated may have rebuilt
    // m_voices by then, which would leave the iterator dangling.
    connect(request, &OrvelHttpFileRequest::onSuccess, this, [this, url] { onVoiceDownloaded(url); });
    connect(request, &OrvelHttpFileRequest::onFail, this,
            [](int type, int code, const QString &) { qWarning() << "voice download failed:" << type << code; });
    connect(request, &OrvelHttpFileRequest::onFinish, this, [this] { --m_downloads; });
}

void OrvelLiveVoiceController::onVoiceDownloaded(const QString &url)
{
    for (OrvelVoiceInfo &voice : m_voices) {
        if (voice.url != url)
            continue;
        if (!m_view)
            return;
        voice.downloaded = true;
        m_view->setVoiceDownloaded(url);
        return;
    }
}

void OrvelLiveVoiceController::onSwitchEngine(const QString &, const NxAny &)
{
    // The rows play through the live engine's mixer, so a change of engine has to reach them.
    if (m_view)
        m_view->resetAudioMixer();
}
