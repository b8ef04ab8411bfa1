#include "OvJitterBuffer.h"

#include <QtGlobal>

bool OvJitterBuffer::takeToken(qint64 nowMs)
{
    if (m_lastTokenMs >= 0 && nowMs > m_lastTokenMs)
        m_tokens = qMin<double>(kBurst, m_tokens + double(nowMs - m_lastTokenMs) * kRatePerSecond / 1000.0);
    m_lastTokenMs = nowMs;
    if (m_tokens < 1.0)
        return false;
    m_tokens -= 1.0;
    return true;
}

OvJitterBuffer::Push OvJitterBuffer::push(quint32 sequence, qint64 captureUs, const QByteArray &opus, qint64 nowMs)
{
    if (!takeToken(nowMs))
        return Push::Flooding;
    qint64 key = sequence;
    if (m_haveStream) {
        // Distance from where playing stands (or from the newest frame before it starts), wrap-safe.
        const qint64 ref = m_playing ? m_next : m_newest;
        const qint32 ahead = qint32(sequence - quint32(ref));
        key = ref + ahead;
        Push stray = Push::Accepted;
        if (m_playing && ahead < 0)
            stray = Push::Late;
        else if (ahead >= kWindow || ahead <= -kWindow)
            stray = Push::OutOfWindow;
        if (stray != Push::Accepted) {
            if (++m_strayRun < kResyncAfter)
                return stray;
            // Many in a row: the sender started a new numbering (it rejoined); follow it.
            reset();
            key = sequence;
        }
    }
    if (m_frames.count(key))
        return Push::Duplicate;
    m_strayRun = 0;
    if (!m_haveStream || key > m_newest)
        m_newest = key;
    m_haveStream = true;
    m_frames[key] = Entry{opus, captureUs};
    // Too much held: let the delay fall back by skipping the oldest.
    while (int(m_frames.size()) > kMaxHeld)
        skipOldest();
    return Push::Accepted;
}

OvJitterBuffer::Frame OvJitterBuffer::pop()
{
    Frame out;
    if (!m_playing) {
        if (int(m_frames.size()) < m_target)
            return out;
        m_playing = true;
        m_next = m_frames.begin()->first;
        m_concealRun = 0;
        m_watchPops = 0;
        m_fewestHeld = -1;
        // More waits than any target holds (nothing played while the frames came, a stalled
        // sender sent its backlog at once): start from the newest, at the target's delay.
        if (int(m_frames.size()) > kMaxDepth) {
            while (int(m_frames.size()) > m_target)
                skipOldest();
        }
    }
    auto it = m_frames.find(m_next);
    if (it != m_frames.end()) {
        out.kind = Frame::Sound;
        out.opus = it->second.opus;
        out.captureUs = it->second.captureUs;
        m_frames.erase(it);
        ++m_next;
        m_concealRun = 0;
        watchExcess();
        if (++m_calm >= kCalmFrames) {
            m_calm = 0;
            if (m_target > kMinDepth) {
                --m_target;
                // Play one frame less behind: skip the oldest held one.
                if (int(m_frames.size()) > m_target)
                    skipOldest();
            }
        }
        return out;
    }
    if (!m_frames.empty()) {
        // Later frames are here, this one is not: it was lost on the way.
        ++m_next;
        watchExcess();
        out.kind = Frame::Lost;
        return out;
    }
    // Nothing at all: the sender stalled or stopped. Hold the place (its frames may still come),
    // make up a few frames, then go quiet and wait for a fuller buffer.
    m_calm = 0;
    m_watchPops = 0;
    m_fewestHeld = -1;
    if (m_concealRun == 0)
        m_target = qMin(kMaxDepth, m_target + 1);
    if (++m_concealRun > kMaxConceal) {
        m_playing = false;
        return out;
    }
    out.kind = Frame::Lost;
    return out;
}

void OvJitterBuffer::skipOldest()
{
    const auto oldest = m_frames.begin();
    if (oldest == m_frames.end())
        return;
    if (oldest->first >= m_next)
        m_next = oldest->first + 1;
    m_frames.erase(oldest);
}

void OvJitterBuffer::watchExcess()
{
    const int held = int(m_frames.size());
    if (m_fewestHeld < 0 || held < m_fewestHeld)
        m_fewestHeld = held;
    if (++m_watchPops < kExcessPops)
        return;
    // All of the excess at once: after a stall of the player it is a whole backlog.
    for (int excess = m_fewestHeld - (m_target - 1 + kSlack); excess >= 0; --excess)
        skipOldest();
    m_watchPops = 0;
    m_fewestHeld = -1;
}

void OvJitterBuffer::reset()
{
    m_frames.clear();
    m_haveStream = false;
    m_playing = false;
    m_next = 0;
    m_newest = 0;
    m_concealRun = 0;
    m_calm = 0;
    m_strayRun = 0;
    m_watchPops = 0;
    m_fewestHeld = -1;
}
