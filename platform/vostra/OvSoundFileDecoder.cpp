/*
 * Turns a sound file into 48 kHz mono samples. The media backend hands its blocks to take(), which
 * gathers them as interleaved floats, and finish() converts the whole in one go and emits decoded.
 * Errors from any stage end in fail(), which drops the decode and its samples before emitting
 * failed. Callbacks that find no decode running are ignored.
 */
#include "OvSoundFileDecoder.h"

#include "IOvMediaBackend.h"
#include "OvMediaBackend.h"
#include "OvSoundFormat.h"

#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <cmath>

OvSoundFileDecoder::OvSoundFileDecoder(QObject *parent)
    : QObject(parent)
{
}

OvSoundFileDecoder::~OvSoundFileDecoder()
{
    cancel();
}

void OvSoundFileDecoder::decode(const QString &path)
{
    cancel();
    m_samples.clear();
    m_channels = 0;
    m_rate = 0;
    IOvMediaBackend *media = QFileInfo(path).isFile() ? OvMediaBackend::get() : nullptr;
    if (!media) {
        // Busy until the failure is reported, as with a decoding that fails.
        m_pending = true;
        const QString reason = QFileInfo(path).isFile() ? QStringLiteral("no media plugin")
                                                        : QStringLiteral("no such file: %1").arg(path);
        // The generation ties the timer to this call: after a cancel() and a second failing
        // decode(), m_pending is true again, but only the newer timer's number matches, so one
        // failure is reported.
        QTimer::singleShot(0, this, [this, reason, generation = ++m_generation]() {
            if (m_pending && generation == m_generation)
                fail(reason);
        });
        return;
    }
    // Asked for; a framework that will not convert gives its own format, which take() handles.
    m_decoder.reset(media->decodeFile(
        path, OvSoundFormat::pcmFormat(), this, [this](const OvPcmBlock &block) { take(block); },
        [this]() { finish(); }, [this](const QString &reason) { fail(reason); }));
}

void OvSoundFileDecoder::cancel()
{
    // Safe from inside the decoder's own callbacks.
    m_decoder.reset();
    m_pending = false;
}

void OvSoundFileDecoder::take(const OvPcmBlock &block)
{
    if (!m_decoder)
        return;
    // The first block fixes the format; a later block that differs ends the decode, as m_samples
    // can hold one layout only.
    if (m_channels == 0) {
        m_channels = block.channels;
        m_rate = block.sampleRate;
    }
    if (block.channels != m_channels || block.sampleRate != m_rate || m_channels <= 0 || m_rate <= 0) {
        fail(QStringLiteral("the decoder changed its format"));
        return;
    }
    const int n = block.sampleCount;
    // Counted in 64 bits: 30 minutes of 8 channels at 192 kHz would be 2,764,800,000 samples, more
    // than an int holds.
    if (qint64(m_samples.size()) + n > qint64(kMaxSeconds) * m_rate * m_channels) {
        fail(QStringLiteral("longer than %1 s").arg(kMaxSeconds));
        return;
    }
    const int old = m_samples.size();
    m_samples.resize(old + n);
    float *out = m_samples.data() + old;
    if (!block.isFloat && block.sampleBits == 16 && block.byteCount >= n * 2) {
        const qint16 *in = static_cast<const qint16 *>(block.data);
        for (int i = 0; i < n; ++i)
            out[i] = in[i] / 32768.0f;
    } else if (block.isFloat && block.sampleBits == 32 && block.byteCount >= n * 4) {
        const float *in = static_cast<const float *>(block.data);
        for (int i = 0; i < n; ++i)
            out[i] = in[i];
    } else {
        fail(QStringLiteral("unsupported sample format"));
    }
}

void OvSoundFileDecoder::finish()
{
    if (!m_decoder)
        return;
    const QVector<qint16> pcm = toEngineFormat(m_samples, m_channels, m_rate);
    // Ended before the signals, so a slot sees isBusy() false and may start the next decode at
    // once.
    cancel();
    m_samples.clear();
    if (pcm.isEmpty()) {
        emit failed(QStringLiteral("the file holds no sound"));
        return;
    }
    emit decoded(pcm);
}

void OvSoundFileDecoder::fail(const QString &reason)
{
    if (!m_decoder && !m_pending)
        return;
    qWarning() << "vostra: sound file not decoded:" << reason;
    cancel();
    m_samples.clear();
    emit failed(reason);
}

QVector<qint16> OvSoundFileDecoder::toEngineFormat(const QVector<float> &interleaved, int channels, int rate)
{
    if (channels <= 0 || rate <= 0)
        return {};
    // Samples of an incomplete last frame are left out.
    const int frames = interleaved.size() / channels;
    QVector<float> mono(frames);
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * channels + c];
        mono[i] = sum / channels;
    }
    const int outRate = OvSoundFormat::kSampleRate;
    // 44100 frames at 44.1 kHz give 48000; in 32 bits the product would overflow from 44740 frames
    // on.
    const qint64 outFrames = qint64(frames) * outRate / rate;
    QVector<qint16> out(static_cast<int>(outFrames));
    for (int i = 0; i < out.size(); ++i) {
        // Position in the source: from 24 kHz, output sample 3 falls at 1.5, halfway between
        // samples 1 and 2.
        const double src = double(i) * rate / outRate;
        const int i0 = int(src);
        // Past the last source sample there is nothing to blend with, so it is held.
        const int i1 = qMin(i0 + 1, frames - 1);
        const double t = src - i0;
        const double v = mono[i0] * (1 - t) + mono[i1] * t;
        // Float input may exceed full scale; it is clipped before the cast.
        out[i] = qint16(qBound(-32768.0, std::round(v * 32767.0), 32767.0));
    }
    return out;
}
