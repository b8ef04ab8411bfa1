#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

#include "OvMediaPlayer.h"

#include <QPointer>

class NxAny;
class OrvelMediaPlayView;

// Plays one class video in a frameless, maximised window. Two inputs drive it: the event
// SHOW_MEDIA (a video id to play, empty to close) and the in-class message 503 from the teacher
// (1 play, 2 pause, 3 resume, 4 stop and close).
//
//   no window --SHOW_MEDIA id / 503 type 1--> playing --503 type 2/3--> paused / playing
//   playing --end of the video / SHOW_MEDIA / 503 type 4--> no window
//   playing --the user closes the window--> stopped, window hidden (kept until the next close)
//
// Each window gets its own player, a child of the window, so the player goes with it. At most
// one window exists: a new video closes the open one first.
class OrvelMediaPlayController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelMediaPlayController(const QString &name = OrvelViewIds::MEDIA);
    ~OrvelMediaPlayController() override;

    bool isHandleMessage(int type) override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;

    // Opens a window and plays the video of that id of the current class.
    void showMedia(const QString &videoId);
    // What the player may open for this address or file: a file inside the video folder, an
    // http or https address; anything else gives an empty URL and nothing plays.
    static QUrl playableUrl(const QString &path);

    void setFile(const QString &path);
    void play();
    void pause();
    void resume();

    OrvelMediaPlayView *window() const;
    OvMediaPlayer *player() const { return m_player; }
    QString currentVideoId() const { return m_currentVideoId; }

public slots:
    void stop();
    void onPositionChanged(qint64 position);
    void onDurationChanged(qint64 duration);
    void onEndOfMedia();

private:
    void onShowMedia(const QString &event, const NxAny &data);
    // Stops the player and closes and deletes the window (with its player), if there is one.
    void closeWindow();

    QPointer<OvMediaPlayer> m_player;
    QPointer<OrvelMediaPlayView> m_window;
    QString m_currentVideoId;
};
