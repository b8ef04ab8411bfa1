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
    while (int(m_frames.size()) > kMaxHeld) {
        // Too much held: let the delay fall back by skipping the oldest.
        if (m_playing && m_frames.begin()->first >= m_next)
            m_next = m_frames.begin()->first + 1;
        m_frames.erase(m_frames.begin());
    }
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
    }
    auto it = m_frames.find(m_next);
    if (it != m_frames.end()) {
        out.kind = Frame::Sound;
        out.opus = it->second.opus;
        out.captureUs = it->second.captureUs;
        m_frames.erase(it);
        ++m_next;
        m_concealRun = 0;
        if (int(m_frames.size()) > m_target + kSlack) {
            if (++m_excessRun >= kExcessPops && !m_frames.empty()) {
                // Behind for a while: skip a frame to come back to the target delay.
                m_excessRun = 0;
                m_next = m_frames.begin()->first + 1;
                m_frames.erase(m_frames.begin());
            }
        } else {
            m_excessRun = 0;
        }
        if (++m_calm >= kCalmFrames) {
            m_calm = 0;
            if (m_target > kMinDepth) {
                --m_target;
                // Play one frame less behind: skip the oldest held one.
                if (int(m_frames.size()) > m_target && !m_frames.empty()) {
                    m_frames.erase(m_frames.begin());
                    m_next = m_frames.empty() ? m_next + 1 : m_frames.begin()->first;
                }
            }
        }
        return out;
    }
    if (!m_frames.empty()) {
        // Later frames are here, this one is not: it was lost on the way.
        ++m_next;
        out.kind = Frame::Lost;
        return out;
    }
    // Nothing at all: the sender stalled or stopped. Hold the place (its frames may still come),
    // make up a few frames, then go quiet and wait for a fuller buffer.
    m_calm = 0;
    if (m_concealRun == 0)
        m_target = qMin(kMaxDepth, m_target + 1);
    if (++m_concealRun > kMaxConceal) {
        m_playing = false;
        return out;
    }
    out.kind = Frame::Lost;
    return out;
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
    m_excessRun = 0;
}
