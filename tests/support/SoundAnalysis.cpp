/*
 * Measures and generates 16-bit mono sound, and moves it between sample vectors, little-endian
 * bytes and WAV files. The WAV functions build on the byte conversions, so the sample layout is
 * defined in one place whatever the host's byte order.
 */
#include "SoundAnalysis.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace SoundAnalysis {

// Runs a two-term recurrence tuned to the frequency over the samples, then derives the strength
// from its last two states, with no full spectrum needed.
double toneAmplitude(const QVector<qint16> &samples, double frequency, int sampleRate)
{
    if (samples.isEmpty())
        return 0;
    const double w = 2 * M_PI * frequency / sampleRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qint16 x : samples) {
        const double s = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A over N samples gives a magnitude near A * N / 2, so 2 / N scales it
    // back to A. Rounding can push the power slightly below zero, which sqrt would turn into NaN.
    return 2 * std::sqrt(qMax(0.0, power)) / samples.size();
}

double rms(const QVector<qint16> &samples)
{
    if (samples.isEmpty())
        return 0;
    double sum = 0;
    for (qint16 x : samples)
        sum += double(x) * x;
    return std::sqrt(sum / samples.size());
}

// phaseOffset counts samples, so a tone can be made in blocks without a click: after a block of
// 480, the next one passes 480.
QVector<qint16> sine(double frequency, int sampleRate, int samples, double amplitude, int phaseOffset)
{
    QVector<qint16> out(samples);
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(amplitude * std::sin(2 * M_PI * frequency * (i + phaseOffset) / sampleRate));
    return out;
}

QVector<qint16> fromBytes(const QByteArray &pcm)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    QVector<qint16> out(pcm.size() / 2);
    for (int i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
    return out;
}

QByteArray toBytes(const QVector<qint16> &samples)
{
    QByteArray out(samples.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out.data() + 2 * i);
    return out;
}

QString writeWav(const QString &path, const QVector<qint16> &samples, int sampleRate)
{
    const QByteArray pcm = toBytes(samples);
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 100 samples are 200
    // bytes of data, so 236.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    // Format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, 2 bytes per
    // frame, 16 bits.
    u32(16); u16(1); u16(1); u32(quint32(sampleRate)); u32(quint32(sampleRate * 2)); u16(2); u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        return {};
    return path;
}

QVector<qint16> readWav(const QString &path, int *sampleRate)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = f.readAll();
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    int pos = 12;
    int channels = 0, bits = 0, rate = 0;
    // Walks the chunks, skipping unknown ones, until the data chunk.
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const int body = pos + 8;
        if (id == "fmt " && body + 16 <= wav.size()) {
            channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
        } else if (id == "data") {
            // Also rejects a data chunk with no format chunk before it, as both values are still
            // 0.
            if (channels != 1 || bits != 16)
                return {};
            if (sampleRate)
                *sampleRate = rate;
            // A size larger than the rest of the file is cut to what is there.
            return fromBytes(wav.mid(body, int(qMin<quint32>(size, quint32(wav.size() - body)))));
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        pos = body + int(size) + int(size & 1);
    }
    return {};
}

} // namespace SoundAnalysis
