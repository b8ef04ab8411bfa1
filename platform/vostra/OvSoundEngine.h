#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

#include <functional>

class OvSoundWorker;

// The engine's live sound: captures the chosen microphone, encodes it into Opus frames for the
// channel (packetReady), takes the other members' frames (receive), buffers, decodes and mixes
// them and plays the mix on the chosen speaker, with the background sound (teaching audio) mixed
// into the speaker and, unless it is for the own speaker only, into the outgoing sound.
// Capture, coding and mixing run on a sound thread of their own; every call here is made on the
// owner's thread and reaches the sound thread queued, in order. Signals arrive on the owner's thread.
class OvSoundEngine : public QObject
{
    Q_OBJECT

public:
    // How often levels are reported.
    static constexpr int kLevelIntervalMs = 200;
    // Remote members followed at once; frames of further senders are dropped.
    static constexpr int kMaxMembers = 64;

    explicit OvSoundEngine(QObject *parent = nullptr);
    ~OvSoundEngine() override;

    // Devices by name as QtMultimedia lists them; empty: the system's default. A running engine
    // reopens them.
    void setDevices(const QString &micphone, const QString &speaker);
    // Opens the devices and starts capturing and playing; harmless when running. A device that
    // does not open is reported by deviceFailed and replaced by a clock, so the rest still runs.
    void start();
    // Closes the devices and forgets the members.
    void stop();
    bool isRunning() const { return m_running; }

    // Whether the own sound goes into the channel (off while the microphone is muted).
    void setSending(bool on);
    // Loudness of the other members: 0..400, 100 unchanged.
    void setPlaybackVolume(int percent);
    // A member muted here is not played (its level is still reported).
    void setRemoteMuted(const QString &uid, bool muted);
    // One packet from a member of the channel.
    void receive(const QString &uid, const QByteArray &packet);
    // The member left: its buffer and decoder go.
    void removeMember(const QString &uid);

    // Background sound, 48 kHz mono samples. loopback: own speaker only; replace: in place of the
    // microphone in the channel; cycles: play-throughs (-1 endless). Ends with backgroundFinished
    // carrying the number this gives, so the end of an earlier sound is told apart.
    int playBackground(const QVector<qint16> &pcm, bool loopback, bool replace, int cycles);
    void pauseBackground(bool paused);
    void stopBackground();
    void setBackgroundVolume(int percent); // 0..100
    void setBackgroundPosition(int ms);
    int backgroundPosition() const; // ms played of the background sound, 0 when none
    int backgroundDuration() const; // ms, 0 when none

    // Samples (48 kHz mono), played in a loop, in place of the microphone: no device is opened and
    // they go out at the frames' own pace. Empty: the chosen microphone again. For headless members.
    void setMicrophoneSamples(const QVector<qint16> &pcm);
    // Runs on the sound thread with every frame mixed for the speaker (the other members and the
    // background sound, after the playback volume). instead: no speaker is opened; the frames are
    // made at their own pace for the tap alone. An empty tap: the chosen speaker again.
    using SpeakerTap = std::function<void(const qint16 *samples, int count)>;
    void setSpeakerTap(SpeakerTap tap, bool instead);

    // For tests and the benchmark; set before start(). The filter runs on the sound thread for each
    // received frame and drops it when it answers false. What the hooks capture must outlive the
    // engine or be owned by the hook: the sound thread calls them until the engine is gone.
    using ReceiveFilter = std::function<bool(const QString &uid, quint32 sequence)>;
    void setReceiveFilter(ReceiveFilter filter);
    // Runs on the sound thread for each member frame handed to the speaker: its capture time and
    // the time it will be heard (µs since the epoch).
    using PlayedHook = std::function<void(const QString &uid, qint64 captureUs, qint64 heardUs)>;
    void setPlayedHook(PlayedHook hook);
    // Runs on the sound thread for each own frame before it goes out: the milliseconds to hold it
    // back (later frames overtake it), 0 to send it in turn.
    using SendDelay = std::function<int(quint32 sequence)>;
    void setSendDelay(SendDelay delay);

    // For tests: the rounds the sound thread has made so far. With nothing to play or send it
    // rests, waking only for the levels.
    int tickCount() const;

signals:
    void packetReady(const QByteArray &packet);
    void levelChanged(const QString &uid, int level); // empty uid: the own member; 0..100
    void backgroundFinished(int playback);
    void deviceFailed(const QString &reason);

private:
    QThread m_thread;
    OvSoundWorker *m_worker;
    bool m_running = false;
    int m_playback = 0;
};
