#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>

// Holds one remote member's sound frames for a moment so that uneven arrival plays evenly.
// Playing starts once targetDepth() frames are held (from the newest of them when more than
// kMaxDepth wait: what piled up before playing is old); the target grows by a frame after each underrun and
// shrinks again after a long calm stretch, within [kMinDepth, kMaxDepth]. Frames held beyond
// what the target needs all the time are skipped, so the delay stays near it.
// Sequence numbers only move forward within kWindow; a sender that restarts its numbering is
// followed after kResyncAfter stray frames in a row. A member sending faster than kRatePerSecond
// (beyond a short burst) loses the excess. Time comes from the caller (milliseconds).
class OvJitterBuffer
{
public:
    static constexpr int kMinDepth = 2;
    static constexpr int kMaxDepth = 8;
    static constexpr int kWindow = 64;
    static constexpr int kResyncAfter = 10;
    static constexpr int kRatePerSecond = 60; // 50 frames a second and some slack
    static constexpr int kBurst = 25;
    // Frames made up in a row while nothing arrives, before the member counts as silent.
    static constexpr int kMaxConceal = 5;
    // Frames played without an underrun before the target shrinks by one.
    static constexpr int kCalmFrames = 250;
    // More than this many frames held: the oldest go, so the delay cannot grow without end.
    static constexpr int kMaxHeld = 2 * kMaxDepth;
    // After each play, target - 1 frames are the cushion that uneven arrival needs. When even the
    // fewest held over kExcessPops plays in a row were kSlack frames or more above that cushion
    // (the sender's clock runs ahead, a stall of the player left frames behind, frames come in
    // bunches), the frames above the cushion were never needed: they are skipped. The window
    // spans bunches of up to a second.
    static constexpr int kSlack = 1;
    static constexpr int kExcessPops = 50;

    enum class Push { Accepted, Duplicate, Late, OutOfWindow, Flooding };

    struct Frame
    {
        enum Kind { Silence, Sound, Lost };
        Kind kind = Silence;
        QByteArray opus;
        qint64 captureUs = 0;
    };

    Push push(quint32 sequence, qint64 captureUs, const QByteArray &opus, qint64 nowMs);
    // The next 20 ms: a frame to decode, Lost (conceal it), or Silence (nothing to play).
    Frame pop();

    int held() const { return int(m_frames.size()); }
    int targetDepth() const { return m_target; }
    bool isPlaying() const { return m_playing; }
    void reset();

private:
    struct Entry
    {
        QByteArray opus;
        qint64 captureUs = 0;
    };
    bool takeToken(qint64 nowMs);
    void skipOldest();
    void watchExcess();

    std::map<qint64, Entry> m_frames; // by unwrapped sequence number
    bool m_haveStream = false;
    bool m_playing = false;
    qint64 m_next = 0;   // next sequence to play (unwrapped), valid while playing
    qint64 m_newest = 0; // newest accepted (unwrapped)
    int m_target = kMinDepth;
    int m_concealRun = 0;
    int m_calm = 0;
    int m_strayRun = 0;
    int m_watchPops = 0;
    int m_fewestHeld = -1; // over the current watch, -1 before its first play
    double m_tokens = kBurst;
    qint64 m_lastTokenMs = -1;
};
