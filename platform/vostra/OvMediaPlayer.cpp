/*
 * Forwards calls to the plugin's player, or answers with neutral values when there is none. The
 * constructor settles which of the two it is: it ties the player's callbacks to this object's
 * signals, or builds a black widget instead.
 */
#include "OvMediaPlayer.h"

#include "IOvMediaBackend.h"
#include "OvMediaBackend.h"

#include <QPalette>
#include <QWidget>

OvMediaPlayer::OvMediaPlayer(QWidget *videoParent, QObject *parent)
    : QObject(parent)
{
    if (IOvMediaBackend *media = OvMediaBackend::get()) {
        OvMediaPlayerCallbacks callbacks;
        // The callbacks hold this, so the player must not outlive the object; m_player owns it and
        // ends with it.
        callbacks.positionChanged = [this](qint64 ms) { emit positionChanged(ms); };
        callbacks.durationChanged = [this](qint64 ms) { emit durationChanged(ms); };
        callbacks.endOfMedia = [this]() { emit endOfMedia(); };
        callbacks.failed = [this](const QString &reason) { emit failed(reason); };
        m_player.reset(media->createMediaPlayer(videoParent, std::move(callbacks)));
    }
    // Also taken when the plugin is loaded but made no player.
    if (!m_player) {
        m_fallback = new QWidget(videoParent);
        m_fallback->setAutoFillBackground(true);
        QPalette palette = m_fallback->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_fallback->setPalette(palette);
    }
}

// The player goes first: its picture may belong to a parent that is going away too.
OvMediaPlayer::~OvMediaPlayer() = default;

QWidget *OvMediaPlayer::videoWidget() const
{
    // The fallback is a QPointer: once videoParent has deleted it, this gives null, not a dangling
    // pointer.
    return m_player ? m_player->videoWidget() : m_fallback.data();
}

void OvMediaPlayer::setMedia(const QUrl &url)
{
    m_url = url;
    if (m_player)
        m_player->setUrl(url);
}

QUrl OvMediaPlayer::media() const
{
    return m_player ? m_player->url() : m_url;
}

void OvMediaPlayer::play()
{
    if (m_player)
        m_player->play();
}

void OvMediaPlayer::pause()
{
    if (m_player)
        m_player->pause();
}

void OvMediaPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

OvMediaPlayer::State OvMediaPlayer::state() const
{
    // The cast needs the plugin's states numbered like State: 0 stopped, 1 playing, 2 paused.
    return m_player ? State(m_player->state()) : StoppedState;
}

qint64 OvMediaPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}

qint64 OvMediaPlayer::duration() const
{
    return m_player ? m_player->duration() : 0;
}
