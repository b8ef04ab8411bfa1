#pragma once

#include "OvAudioPacket.h"
#include "OvSoundEngine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class IOvAudioStream;
class OvJitterBuffer;
class OvOpusDecoder;
class OvOpusEncoder;
class QIODevice;
class QTimer;

// The sound thread's side of OvSoundEngine; every method runs on that thread.
class OvSoundWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 10;
    // With nothing to play or send the thread only keeps the levels going, at their own interval.
    static constexpr int kIdleTickMs = OvSoundEngine::kLevelIntervalMs;
    // What the speaker holds ahead: the main share of the delay, and the cushion against a late tick.
    static constexpr int kOutputFrames = 4;
    // Background sound waiting for the outgoing side, at most.
    static constexpr int kMaxBackgroundQueueFrames = 150;
    // Some sound systems hand over what a microphone took in a second or more at a time; the frames
    // leave at their own pace (a few may catch up at once), so receivers never see a flood.
    static constexpr int kSendBurstFrames = 4;
    static constexpr int kMaxSendQueueFrames = 150;
    static constexpr int kSendWatchMs = 1000;

    OvSoundWorker();
    ~OvSoundWorker() override;

    void setDevices(const QString &micphone, const QString &speaker);
    void start();
    void stop();
    // Stops, closes the devices and lets the hooks go; the worker is deleted after its thread ends.
    void shutdown();
    void setSending(bool on);
    void setPlaybackVolume(int percent);
    void setRemoteMuted(const QString &uid, bool muted);
    void receive(const QString &uid, const QByteArray &packet);
    void removeMember(const QString &uid);
    void playBackground(const QVector<qint16> &pcm, bool loopback, bool replace, int cycles, int playback);
    void pauseBackground(bool paused)
    {
        m_bgPaused = paused;
        wake();
    }
    void stopBackground();
    void setBackgroundVolume(int percent);
    void setBackgroundPosition(int ms);
    void setReceiveFilter(OvSoundEngine::ReceiveFilter filter) { m_filter = std::move(filter); }
    void setPlayedHook(OvSoundEngine::PlayedHook hook) { m_played = std::move(hook); }
    void setSendDelay(OvSoundEngine::SendDelay delay) { m_sendDelay = std::move(delay); }
    void setMicrophoneSamples(const QVector<qint16> &pcm);
    void setSpeakerTap(OvSoundEngine::SpeakerTap tap, bool instead);

    std::atomic<int> positionMs{0};
    std::atomic<int> durationMs{0};
    std::atomic<int> ticks{0};

signals:
    void packetReady(const QByteArray &packet);
    void levelChanged(const QString &uid, int level);
    void backgroundFinished(int playback);
    void deviceFailed(const QString &reason);

private:
    struct Member;

    void openDevices();
    void reopenDevices();
    void closeDevices();
    void dropFailedDevices();
    void tick();
    // Back to the short tick at once: something may be due to play or to go out.
    void wake();
    bool hasWork() const;
    void dropCaptured();
    // captureUs: when the frame's first sample was recorded (µs since the epoch).
    void sendFrame(const qint16 *mic, qint64 captureUs);
    void releasePackets();
    void playFrame();
    void nextBackground(qint16 *out);
    void reportLevels();
    qint64 queuedOutputUs() const;
    static qint64 nowUs();

    QString m_micName;
    QString m_speakerName;
    bool m_running = false;
    bool m_sending = false;
    int m_volume = 100;

    QTimer *m_tick = nullptr;
    std::unique_ptr<IOvAudioStream> m_input;
    QIODevice *m_inputDevice = nullptr;
    std::unique_ptr<IOvAudioStream> m_output;
    QIODevice *m_outputDevice = nullptr;
    // Stands in for a device that did not open, so frames still go out and come in at their pace.
    QElapsedTimer m_clock;
    qint64 m_inputFramesDue = 0;
    qint64 m_outputFramesDue = 0;

    QVector<qint16> m_micSamples; // in place of the microphone when not empty
    int m_micPos = 0;
    OvSoundEngine::SpeakerTap m_tap;
    bool m_tapInstead = false;

    QVector<qint16> m_captured;
    std::unique_ptr<OvOpusEncoder> m_encoder;
    quint32 m_sequence = 0;
    QList<OvAudioPacket> m_sendQueue; // numbered as they leave
    OvSoundEngine::SendDelay m_sendDelay;
    QList<QPair<qint64, QByteArray>> m_held; // frames held back by m_sendDelay: due (m_clock ms), packet
    double m_sendTokens = 0;
    qint64 m_sendClockMs = 0;
    qint64 m_sendWatchMs = 0;
    int m_sendFewest = -1; // frames left waiting after a release, the fewest since m_sendWatchMs

    QHash<QString, std::shared_ptr<Member>> m_members;
    QSet<QString> m_muted; // kept across stops and for members not heard yet
    OvSoundEngine::ReceiveFilter m_filter;
    OvSoundEngine::PlayedHook m_played;
    int m_malformed = 0;
    QElapsedTimer m_malformedLog;

    QVector<qint16> m_bg;
    int m_bgPos = 0;
    bool m_bgActive = false;
    bool m_bgPaused = false;
    bool m_bgLoopback = false;
    bool m_bgReplace = false;
    int m_bgCycles = 0;
    int m_bgVolume = 100;
    int m_bgPlayback = 0;
    QVector<qint16> m_bgQueue; // background samples for the outgoing side

    int m_ownPeak = 0;
    int m_ownReported = -1;
    QElapsedTimer m_levelClock;
};
