#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class IOvMediaPlayer;

// A video player (the class video) drawing into a widget of its own, on the media plugin, which it
// loads. Without the plugin the picture is a plain black widget and nothing plays.
class OvMediaPlayer : public QObject
{
    Q_OBJECT

public:
    enum State {
        StoppedState,
        PlayingState,
        PausedState
    };
    Q_ENUM(State)

    // The picture is made with the player, a child of videoParent.
    explicit OvMediaPlayer(QWidget *videoParent, QObject *parent = nullptr);
    ~OvMediaPlayer() override;

    QWidget *videoWidget() const;
    // An empty URL unloads the media.
    void setMedia(const QUrl &url);
    QUrl media() const;
    void play();
    void pause();
    void stop();
    State state() const;
    qint64 position() const;
    qint64 duration() const;

signals:
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    // The video played to its end (a stop is not an end).
    void endOfMedia();
    void failed(const QString &reason);

private:
    std::unique_ptr<IOvMediaPlayer> m_player;
    QPointer<QWidget> m_fallback; // the picture without the plugin
    QUrl m_url;
};
