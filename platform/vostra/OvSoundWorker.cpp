#include "OvSoundWorker.h"

#include "IOvMediaBackend.h"
#include "OvAudioPacket.h"
#include "OvJitterBuffer.h"
#include "OvMediaBackend.h"
#include "OvOpusDecoder.h"
#include "OvOpusEncoder.h"
#include "OvSoundFormat.h"
#include "OvSoundMix.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>
#include <QtDebug>

#include <chrono>
#include <cstring>

namespace {
constexpr int kFrame = OvSoundFormat::kFrameSamples;
} // namespace

struct OvSoundWorker::Member
{
    OvJitterBuffer buffer;
    OvOpusDecoder decoder;
    bool muted = false;
    int peak = 0;
    int dropped = 0;
    QElapsedTimer dropLog;
};

OvSoundWorker::OvSoundWorker() = default;

OvSoundWorker::~OvSoundWorker()
{
    if (!QCoreApplication::instance()) {
        // An engine left to the program's exit, after the application object: the sound system's
        // plugin is torn down already and crashes on a stop. The process ends; let go untouched.
        (void)m_input.release();
        (void)m_output.release();
        return;
    }
    closeDevices();
}

qint64 OvSoundWorker::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void OvSoundWorker::setDevices(const QString &micphone, const QString &speaker)
{
    m_micName = micphone;
    m_speakerName = speaker;
    reopenDevices();
}

void OvSoundWorker::reopenDevices()
{
    if (m_running) {
        closeDevices();
        openDevices();
        m_tick->start();
    }
}

void OvSoundWorker::setMicrophoneSamples(const QVector<qint16> &pcm)
{
    m_micSamples = pcm;
    m_micPos = 0;
    reopenDevices();
}

void OvSoundWorker::setSpeakerTap(OvSoundEngine::SpeakerTap tap, bool instead)
{
    const bool reopen = (instead && tap) != m_tapInstead;
    m_tap = std::move(tap);
    m_tapInstead = instead && m_tap;
    if (reopen)
        reopenDevices();
}

void OvSoundWorker::start()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_encoder)
        m_encoder = std::make_unique<OvOpusEncoder>();
    // A fresh numbering per start: receivers follow it as a new stream.
    m_sequence = QRandomGenerator::global()->generate();
    if (!m_tick) {
        m_tick = new QTimer(this);
        m_tick->setTimerType(Qt::PreciseTimer);
        connect(m_tick, &QTimer::timeout, this, &OvSoundWorker::tick);
    }
    m_tick->setInterval(kTickMs);
    openDevices();
    m_levelClock.start();
    m_tick->start();
}

void OvSoundWorker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    closeDevices();
    m_members.clear();
    m_captured.clear();
    m_sendQueue.clear();
    m_held.clear();
    m_bgQueue.clear();
    m_ownReported = -1;
}

void OvSoundWorker::shutdown()
{
    stop();
    closeDevices();
    m_filter = nullptr;
    m_played = nullptr;
    m_sendDelay = nullptr;
    m_tap = nullptr;
}

void OvSoundWorker::openDevices()
{
    const OvPcmFormat format = OvSoundFormat::pcmFormat();
    const bool micDevice = m_micSamples.isEmpty();
    // Without the media plugin (logged once) both devices fail as devices that did not open.
    IOvMediaBackend *media = micDevice || !m_tapInstead ? OvMediaBackend::get() : nullptr;
    if (micDevice && media) {
        // Small blocks, half a frame: a frame is complete at most that long before it is read.
        m_input.reset(
            media->openAudio(OvAudioMode::Input, m_micName, format, OvSoundFormat::kFrameBytes / 2, nullptr, nullptr));
        m_inputDevice = m_input ? m_input->device() : nullptr;
    }
    if (!m_input && micDevice) {
        qWarning() << "vostra: microphone" << m_micName << "did not open; silence is sent in its place";
        emit deviceFailed(QStringLiteral("microphone %1 did not open").arg(m_micName));
    }
    if (!m_tapInstead && media) {
        m_output.reset(media->openAudio(OvAudioMode::Output, m_speakerName, format,
                                        OvSoundFormat::kFrameBytes * kOutputFrames, nullptr, nullptr));
        m_outputDevice = m_output ? m_output->device() : nullptr;
    }
    if (!m_output && !m_tapInstead) {
        qWarning() << "vostra: speaker" << m_speakerName << "did not open; the other members are not heard";
        emit deviceFailed(QStringLiteral("speaker %1 did not open").arg(m_speakerName));
    }
    m_clock.start();
    m_inputFramesDue = 0;
    m_outputFramesDue = 0;
    m_sendClockMs = 0;
    m_sendTokens = kSendBurstFrames;
    m_sendWatchMs = 0;
    m_sendFewest = -1;
}

void OvSoundWorker::closeDevices()
{
    // Closing may run events of this thread (the sound system's plugin does): no tick may touch a
    // device that is going away.
    if (m_tick)
        m_tick->stop();
    m_inputDevice = nullptr;
    m_outputDevice = nullptr;
    m_input.reset();
    m_output.reset();
}

void OvSoundWorker::dropFailedDevices()
{
    // A device that the sound system stopped on its own fails on any read or write: it is not
    // touched again, and the clock takes over from now on, as for a device that did not open.
    const qint64 due = m_clock.elapsed() / OvSoundFormat::kFrameMs;
    if (m_input && m_input->hasFailed()) {
        qWarning() << "vostra: microphone" << m_micName << "stopped; silence is sent in its place";
        m_inputDevice = nullptr;
        m_input.reset();
        m_inputFramesDue = due;
        emit deviceFailed(QStringLiteral("microphone %1 stopped").arg(m_micName));
    }
    if (m_output && m_output->hasFailed()) {
        qWarning() << "vostra: speaker" << m_speakerName << "stopped; the other members are not heard";
        m_outputDevice = nullptr;
        m_output.reset();
        m_outputFramesDue = due;
        emit deviceFailed(QStringLiteral("speaker %1 stopped").arg(m_speakerName));
    }
}

void OvSoundWorker::setSending(bool on)
{
    // What the microphone took in while muted never goes out, however long the thread rested.
    if (on && !m_sending)
        dropCaptured();
    m_sending = on;
    if (!on) {
        m_sendQueue.clear(); // muted means nothing more goes out, also what waited
        m_held.clear();
    }
    wake();
}

void OvSoundWorker::dropCaptured()
{
    if (m_inputDevice)
        (void)m_inputDevice->readAll();
    else if (m_clock.isValid())
        m_inputFramesDue = m_clock.elapsed() / OvSoundFormat::kFrameMs;
    m_captured.clear();
}

void OvSoundWorker::wake()
{
    if (m_running && m_tick && m_tick->isActive() && m_tick->interval() != kTickMs)
        m_tick->start(kTickMs);
}

bool OvSoundWorker::hasWork() const
{
    if (m_sending || !m_held.isEmpty() || (m_bgActive && !m_bgPaused))
        return true;
    for (const auto &m : m_members) {
        if (m->buffer.isPlaying() || m->buffer.held() >= m->buffer.targetDepth())
            return true;
    }
    return false;
}

void OvSoundWorker::tick()
{
    ++ticks;
    const bool resting = m_tick->interval() != kTickMs;
    dropFailedDevices();
    // Outgoing: whatever the microphone recorded, in whole frames.
    if (m_inputDevice) {
        const QByteArray bytes = m_inputDevice->readAll();
        const int old = m_captured.size();
        m_captured.resize(old + bytes.size() / 2);
        std::memcpy(m_captured.data() + old, bytes.constData(), size_t(bytes.size() / 2 * 2));
    } else {
        const qint64 due = m_clock.elapsed() / OvSoundFormat::kFrameMs;
        if (due > m_inputFramesDue) {
            const int old = m_captured.size();
            m_captured.resize(old + int(due - m_inputFramesDue) * kFrame);
            m_inputFramesDue = due;
            if (!m_micSamples.isEmpty()) {
                for (int i = old; i < m_captured.size(); ++i) {
                    m_captured[i] = m_micSamples[m_micPos];
                    m_micPos = (m_micPos + 1) % m_micSamples.size();
                }
            }
        }
    }
    // The newest sample was recorded about now: a frame's first one that long before it, as all
    // that followed it in the capture lasts.
    const qint64 readUs = nowUs();
    int used = 0;
    while (m_captured.size() - used >= kFrame) {
        sendFrame(m_captured.constData() + used, readUs - qint64(m_captured.size() - used) * 1000000 / OvSoundFormat::kSampleRate);
        used += kFrame;
    }
    if (used)
        m_captured.remove(0, used);
    releasePackets();

    // Incoming: keep the speaker fed a few frames ahead. A resting engine has only silence for
    // it: the speaker runs dry and starts again with the first frames after the rest.
    if (m_outputDevice) {
        // Bounded: a speaker that stops taking data must not hold the thread.
        for (int i = 0; !resting && i < kOutputFrames + 2 && m_output->bytesFree() >= OvSoundFormat::kFrameBytes; ++i)
            playFrame();
    } else {
        const qint64 due = m_clock.elapsed() / OvSoundFormat::kFrameMs;
        for (; m_outputFramesDue < due; ++m_outputFramesDue)
            playFrame();
    }

    // A timer of the levels' own interval may fire a hair before it by this clock.
    if (m_levelClock.elapsed() >= OvSoundEngine::kLevelIntervalMs - kTickMs / 2) {
        m_levelClock.restart();
        reportLevels();
    }

    const int interval = hasWork() ? kTickMs : kIdleTickMs;
    if (m_tick->interval() != interval)
        m_tick->setInterval(interval);
}

void OvSoundWorker::sendFrame(const qint16 *mic, qint64 captureUs)
{
    qint32 acc[kFrame] = {};
    const bool replaced = m_bgReplace && m_bgActive;
    if (!replaced)
        OvSoundMix::add(acc, mic, kFrame);
    if (m_bgQueue.size() >= kFrame) {
        OvSoundMix::add(acc, m_bgQueue.constData(), kFrame);
        m_bgQueue.remove(0, kFrame);
    }
    qint16 frame[kFrame];
    OvSoundMix::store(frame, acc, kFrame);
    if (!m_sending)
        return;
    m_ownPeak = qMax(m_ownPeak, OvSoundMix::level(frame, kFrame));
    OvAudioPacket packet;
    packet.captureUs = captureUs;
    packet.opus = m_encoder->encode(frame);
    if (packet.opus.isEmpty())
        return;
    m_sendQueue.append(packet);
    if (m_sendQueue.size() > kMaxSendQueueFrames)
        m_sendQueue.removeFirst();
}

void OvSoundWorker::releasePackets()
{
    const qint64 now = m_clock.elapsed();
    m_sendTokens = qMin<double>(kSendBurstFrames, m_sendTokens + double(now - m_sendClockMs) / OvSoundFormat::kFrameMs);
    m_sendClockMs = now;
    while (m_sendTokens >= 1.0 && !m_sendQueue.isEmpty()) {
        m_sendTokens -= 1.0;
        // Numbered as it leaves: a frame dropped while it waited leaves no gap for receivers.
        OvAudioPacket packet = m_sendQueue.takeFirst();
        packet.sequence = m_sequence++;
        const int delayMs = m_sendDelay ? m_sendDelay(packet.sequence) : 0;
        if (delayMs > 0)
            m_held.append({now + delayMs, packet.serialize()});
        else
            emit packetReady(packet.serialize());
    }
    // The pacing keeps a backlog (a stall of this thread, a microphone that opened with sound
    // already waiting) as a delay for good. Frames that waited all through a second were never
    // needed for an even pace: they go.
    m_sendFewest = m_sendFewest < 0 ? int(m_sendQueue.size()) : qMin(m_sendFewest, int(m_sendQueue.size()));
    if (now - m_sendWatchMs >= kSendWatchMs) {
        m_sendQueue.erase(m_sendQueue.begin(), m_sendQueue.begin() + m_sendFewest);
        m_sendWatchMs = now;
        m_sendFewest = -1;
    }
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->first <= now) {
            emit packetReady(it->second);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

qint64 OvSoundWorker::queuedOutputUs() const
{
    if (!m_output)
        return 0;
    const qint64 queued = qMax(0, m_output->bufferSize() - m_output->bytesFree());
    return queued * 1000000 / (OvSoundFormat::kSampleRate * 2);
}

void OvSoundWorker::playFrame()
{
    qint32 acc[kFrame] = {};
    const qint64 heardUs = nowUs() + queuedOutputUs();
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        Member &m = **it;
        const OvJitterBuffer::Frame f = m.buffer.pop();
        QVector<qint16> pcm;
        if (f.kind == OvJitterBuffer::Frame::Sound) {
            pcm = m.decoder.decode(f.opus);
            if (pcm.isEmpty())
                pcm = m.decoder.conceal();
            else if (m_played)
                m_played(it.key(), f.captureUs, heardUs);
        } else if (f.kind == OvJitterBuffer::Frame::Lost) {
            pcm = m.decoder.conceal();
        } else {
            continue;
        }
        m.peak = qMax(m.peak, OvSoundMix::level(pcm.constData(), kFrame));
        if (!m.muted)
            OvSoundMix::add(acc, pcm.constData(), kFrame, m_volume);
    }
    if (m_bgActive && !m_bgPaused) {
        qint16 bg[kFrame];
        nextBackground(bg);
        OvSoundMix::add(acc, bg, kFrame);
        if (!m_bgLoopback) {
            m_bgQueue.append(QVector<qint16>(bg, bg + kFrame));
            const int excess = m_bgQueue.size() - kMaxBackgroundQueueFrames * kFrame;
            if (excess > 0)
                m_bgQueue.remove(0, excess);
        }
    }
    qint16 out[kFrame];
    OvSoundMix::store(out, acc, kFrame);
    if (m_tap)
        m_tap(out, kFrame);
    if (m_outputDevice)
        m_outputDevice->write(reinterpret_cast<const char *>(out), OvSoundFormat::kFrameBytes);
}

void OvSoundWorker::nextBackground(qint16 *out)
{
    int done = 0;
    while (done < kFrame && m_bgActive) {
        const int n = qMin(kFrame - done, m_bg.size() - m_bgPos);
        for (int i = 0; i < n; ++i)
            out[done + i] = qint16(int(m_bg[m_bgPos + i]) * m_bgVolume / 100);
        done += n;
        m_bgPos += n;
        if (m_bgPos >= m_bg.size()) {
            if (m_bgCycles > 0)
                --m_bgCycles;
            if (m_bgCycles == 0) {
                // What waits for the outgoing side still goes out.
                m_bgActive = false;
                m_bg.clear();
                m_bgPos = 0;
                durationMs = 0;
                emit backgroundFinished(m_bgPlayback);
            } else {
                m_bgPos = 0;
            }
        }
    }
    std::fill(out + done, out + kFrame, qint16(0));
    positionMs = int(qint64(m_bgPos) * 1000 / OvSoundFormat::kSampleRate);
}

void OvSoundWorker::reportLevels()
{
    const int own = m_sending ? m_ownPeak : 0;
    if (own != m_ownReported || own > 0)
        emit levelChanged(QString(), own);
    m_ownReported = own;
    m_ownPeak = 0;
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        Member &m = **it;
        // Every time, as a member's level report would come: a tile that missed one catches up.
        emit levelChanged(it.key(), m.peak);
        m.peak = 0;
    }
}

void OvSoundWorker::setPlaybackVolume(int percent)
{
    m_volume = qBound(0, percent, 400);
}

void OvSoundWorker::setRemoteMuted(const QString &uid, bool muted)
{
    if (muted)
        m_muted.insert(uid);
    else
        m_muted.remove(uid);
    if (auto m = m_members.value(uid))
        m->muted = muted;
}

void OvSoundWorker::receive(const QString &uid, const QByteArray &bytes)
{
    if (!m_running)
        return;
    const auto packet = OvAudioPacket::parse(bytes);
    if (!packet) {
        ++m_malformed;
        if (!m_malformedLog.isValid() || m_malformedLog.elapsed() > 1000) {
            qWarning("vostra: dropped %d malformed sound packets (last from %s, %d bytes)", m_malformed,
                     qPrintable(uid), int(bytes.size()));
            m_malformed = 0;
            m_malformedLog.start();
        }
        return;
    }
    if (m_filter && !m_filter(uid, packet->sequence))
        return;
    auto it = m_members.find(uid);
    if (it == m_members.end()) {
        if (m_members.size() >= OvSoundEngine::kMaxMembers)
            return;
        it = m_members.insert(uid, std::make_shared<Member>());
        (*it)->muted = m_muted.contains(uid);
    }
    Member &m = **it;
    const qint64 nowMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    const OvJitterBuffer::Push pushed = m.buffer.push(packet->sequence, packet->captureUs, packet->opus, nowMs);
    if (pushed == OvJitterBuffer::Push::Accepted)
        wake();
    if (pushed == OvJitterBuffer::Push::Flooding) {
        ++m.dropped;
        if (!m.dropLog.isValid() || m.dropLog.elapsed() > 1000) {
            qWarning("vostra: %s sends sound too fast; dropped %d frames", qPrintable(uid), m.dropped);
            m.dropped = 0;
            m.dropLog.start();
        }
    }
}

void OvSoundWorker::removeMember(const QString &uid)
{
    m_members.remove(uid);
}

void OvSoundWorker::playBackground(const QVector<qint16> &pcm, bool loopback, bool replace, int cycles, int playback)
{
    m_bgPlayback = playback;
    m_bg = pcm;
    m_bgPos = 0;
    m_bgActive = !pcm.isEmpty() && cycles != 0;
    m_bgPaused = false;
    m_bgLoopback = loopback;
    m_bgReplace = replace;
    m_bgCycles = cycles;
    m_bgQueue.clear();
    durationMs = int(qint64(pcm.size()) * 1000 / OvSoundFormat::kSampleRate);
    positionMs = 0;
    wake();
    if (!m_bgActive) {
        stopBackground();
        emit backgroundFinished(m_bgPlayback);
    }
}

void OvSoundWorker::stopBackground()
{
    m_bgActive = false;
    m_bgPaused = false;
    m_bg.clear();
    m_bgPos = 0;
    m_bgQueue.clear();
    positionMs = 0;
    durationMs = 0;
}

void OvSoundWorker::setBackgroundVolume(int percent)
{
    m_bgVolume = qBound(0, percent, 100);
}

void OvSoundWorker::setBackgroundPosition(int ms)
{
    if (!m_bgActive)
        return;
    const qint64 sample = qint64(qMax(0, ms)) * OvSoundFormat::kSampleRate / 1000;
    m_bgPos = int(qMin<qint64>(sample, m_bg.size() - 1));
    positionMs = int(qint64(m_bgPos) * 1000 / OvSoundFormat::kSampleRate);
}
