#include "controller/OrvelMediaPlayController.h"

#include "app/OrvelEvents.h"
#include "NxAnyContent.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTeacherCheck.h"
#include "view/class/normal/bottom/OrvelMediaPlayView.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>
#include <QFileInfo>
#include <QUrl>

namespace {
enum MediaControl { PLAY = 1, PAUSE = 2, RESUME = 3, STOP = 4 };
}

OrvelMediaPlayController::OrvelMediaPlayController(const QString &name)
    : OrvelController(name)
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_MEDIA, &OrvelMediaPlayController::onShowMedia, this);
}

OrvelMediaPlayController::~OrvelMediaPlayController()
{
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_MEDIA, &OrvelMediaPlayController::onShowMedia, this);
    // A top-level window without a parent: nothing else would delete it.
    delete m_window.data();
}

OrvelMediaPlayView *OrvelMediaPlayController::window() const
{
    return m_window;
}

bool OrvelMediaPlayController::isHandleMessage(int type)
{
    return type == OrvelMessageType::IM_MEDIA_CONTROL;
}

void OrvelMediaPlayController::onShowMedia(const QString &, const NxAny &data)
{
    closeWindow();
    const QString videoId = nxAnyValue<QString>(data); // throws "error type" on a wrong payload
    if (!videoId.isEmpty())
        showMedia(videoId);
}

void OrvelMediaPlayController::closeWindow()
{
    if (!m_window)
        return;
    stop();
    OrvelMediaPlayView *window = m_window;
    m_window = nullptr;
    m_player = nullptr; // a child of the window: deleted with it
    window->close();
    window->deleteLater();
}

void OrvelMediaPlayController::showMedia(const QString &videoId)
{
    m_currentVideoId = videoId;
    QString path;
    OrvelSessionData &session = OrvelSessionData::instance();
    const OrvelClassMaterial material = session.getClassMaterial(session.getClassId());
    for (const OrvelMaterialVideoInfo &video : material.videos) {
        if (video.id != videoId)
            continue;
        if (!video.localPath.isEmpty() && QFileInfo(video.localPath).isFile())
            path = video.localPath;
        else
            path = session.isMainDownloadLine() ? video.url : video.backupUrl;
        break;
    }
    if (path.isEmpty())
        qWarning() << "media: no video of id" << videoId << "in this class";

    // The window binds itself in its constructor (setupView), which makes its player.
    auto *window = new OrvelMediaPlayView(nullptr);
    m_window = window;
    window->setFilePath(path);
    // Maximised before the output starts: an X video overlay keeps the size it started with.
    // The geometry is set as well, for window managers (or none) that leave a frameless window
    // as it is.
    QWidget *over = QApplication::activeWindow();
    QScreen *screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    window->startPlay();
    // The duration is known only once the player has read the file; the range follows it.
    window->setSliderMinimum(0);
    if (m_player && m_player->duration() > 0)
        window->setSliderMaximum(int(m_player->duration()));
    connect(window, &OrvelMediaPlayView::sigClose, this, &OrvelMediaPlayController::stop);
}

void OrvelMediaPlayController::setupView(IOrvelView *bound)
{
    OrvelController::setupView(bound);
    auto *window = dynamic_cast<OrvelMediaPlayView *>(bound);
    if (!window)
        return;
    m_window = window;
    // One player per window, owned by it, with its picture (the media plugin's, loaded now).
    auto *player = new OvMediaPlayer(window, window);
    m_player = player;
    window->setVideoOutput(player->videoWidget());
    connect(player, &OvMediaPlayer::positionChanged, this, &OrvelMediaPlayController::onPositionChanged);
    connect(player, &OvMediaPlayer::durationChanged, this, &OrvelMediaPlayController::onDurationChanged);
    connect(player, &OvMediaPlayer::endOfMedia, this, &OrvelMediaPlayController::onEndOfMedia);
}

void OrvelMediaPlayController::releaseView()
{
    OrvelController::releaseView();
}

QUrl OrvelMediaPlayController::playableUrl(const QString &path)
{
    if (path.isEmpty())
        return QUrl();
    const QUrl url(path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    // Only a plain path (no scheme: "file:" and the like are refused) inside the video cache.
    if (url.scheme().isEmpty() && QFileInfo(path).isAbsolute()
        && OrvelHelper::isInsideFolder(path, OrvelHelper::getVideoPath()))
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return QUrl();
}

void OrvelMediaPlayController::setFile(const QString &path)
{
    if (!m_player)
        return;
    const QUrl url = playableUrl(path);
    if (url.isEmpty()) {
        if (!path.isEmpty())
            qWarning() << "media: refused to open a video that is neither http(s) nor in the video folder";
        m_player->setMedia(QUrl());
        return;
    }
    qInfo() << "media: open" << (url.isLocalFile() ? QStringLiteral("cached file") : url.host() + url.path());
    m_player->setMedia(url);
}

void OrvelMediaPlayController::play()
{
    if (m_player && !m_player->media().isEmpty())
        m_player->play();
}

void OrvelMediaPlayController::pause()
{
    if (m_player)
        m_player->pause();
}

void OrvelMediaPlayController::resume()
{
    if (m_player && !m_player->media().isEmpty())
        m_player->play();
}

void OrvelMediaPlayController::stop()
{
    if (!m_player)
        return;
    m_player->stop();
    qInfo() << "Media status changed QtAV::EndOfMedia";
}

void OrvelMediaPlayController::onPositionChanged(qint64 position)
{
    if (m_window && sender() == m_player)
        m_window->showPosition(position);
}

void OrvelMediaPlayController::onDurationChanged(qint64 duration)
{
    if (m_window && sender() == m_player && duration > 100)
        m_window->setSliderMaximum(int(qMin<qint64>(duration, INT_MAX)));
}

void OrvelMediaPlayController::onEndOfMedia()
{
    // Only a video played to its end closes the window; a stop never counts as an end.
    if (!m_window || sender() != m_player)
        return;
    qInfo() << "media: video" << m_currentVideoId << "played to its end";
    closeWindow();
}

void OrvelMediaPlayController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    if (type != OrvelMessageType::IM_MEDIA_CONTROL)
        return;
    const QString senderId = sender.value(QStringLiteral("userId")).toString();
    if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
        qWarning() << "media control from a non-teacher ignored, sender" << senderId;
        return;
    }
    const int control = data.value(QStringLiteral("type")).toInt();
    const QString videoId = data.value(QStringLiteral("videoid")).toString();
    switch (control) {
    case PLAY:
        // The open window would otherwise stay playing, out of reach of the next stop.
        closeWindow();
        showMedia(videoId);
        break;
    case PAUSE:
        pause();
        break;
    case RESUME:
        resume();
        break;
    case STOP:
        stop();
        closeWindow();
        break;
    default:
        qWarning() << "media control of unknown type" << control << "ignored";
        break;
    }
}
