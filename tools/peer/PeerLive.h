#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class IOvLiveEngine;
class OvCpuVideoRender;
class PeerSound;

// The peer's side of the live engine: joins the class's channel with the generated camera, draws
// every member's picture into a view of its own (offscreen), takes engine commands and writes
// engine events as JSON lines:
//   {"event":"live-join","uid":U}            U empty: the own join
//   {"event":"live-leave","uid":U}
//   {"event":"live-mute","uid":U,"kind":"camera"|"mic","muted":B}
//   {"event":"live-first-frame","uid":U,"width":W,"height":H,"colour":"#rrggbb"}
//   {"event":"live-frames","uid":U,"count":N}   frames drawn in the last second, once a second
//   {"event":"live-level","uid":U,"level":N}    at most once a second per member
//   {"event":"live-quality","uid":U,"tx":N,"rx":N}  at most once a second per member
//   {"event":"live-disconnected"}, {"event":"live-resumed"}
//   {"event":"live-switched","engineType":T}
//   {"event":"live-snapshot","uid":U,"path":P,"width":W,"height":H}
// Commands (stdin, {"engine": ...}): "mute-camera", "unmute-camera", "mute-mic", "unmute-mic",
// "leave", "join", "switch" with "engineType" 1 or 2, "snapshot" with "uid" and "path" (a member's
// newest picture written as PNG); the sound commands of PeerSound.
class PeerLive : public QObject
{
    Q_OBJECT
public:
    PeerLive(QString userId, QString channelId, QObject *parent = nullptr);
    ~PeerLive() override;

    // Inits the current engine and joins; false when that was refused (printed as an error).
    bool join();
    void leave();
    // One command line; false (and an error line) when it is not one.
    bool command(const QJsonObject &line);

private:
    void attach();
    void detach();
    bool snapshot(const QString &uid, const QString &path);
    void onMemberJoined(const QString &uid);
    void onFrame(const QString &uid);
    void flushCounts();
    bool throttled(QHash<QString, qint64> &last, const QString &uid);

    QString m_userId;
    QString m_channelId;
    IOvLiveEngine *m_engine = nullptr;
    QHash<QString, OvCpuVideoRender *> m_views;
    QHash<QString, int> m_counts;
    QHash<QString, qint64> m_lastLevel;
    QHash<QString, qint64> m_lastQuality;
    QTimer m_second;
    PeerSound *m_sound;
};
