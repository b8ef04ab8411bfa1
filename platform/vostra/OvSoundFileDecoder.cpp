#include "OvSoundFileDecoder.h"

#include "OvSoundFormat.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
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
    m_decoder = std::make_unique<QAudioDecoder>();
    // Asked for; a framework that will not convert gives its own format, which take() handles.
    m_decoder->setAudioFormat(OvSoundFormat::pcmFormat());
    m_decoder->setSourceFilename(path);
    connect(m_decoder.get(), &QAudioDecoder::bufferReady, this, [this]() { take(m_decoder->read()); });
    connect(m_decoder.get(), &QAudioDecoder::finished, this, &OvSoundFileDecoder::finish);
    connect(m_decoder.get(), QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this,
            [this]() { fail(m_decoder->errorString()); });
    if (!QFileInfo(path).isFile()) {
        QTimer::singleShot(0, this, [this, path]() { fail(QStringLiteral("no such file: %1").arg(path)); });
        return;
    }
    m_decoder->start();
}

void OvSoundFileDecoder::cancel()
{
    if (!m_decoder)
        return;
    m_decoder->disconnect(this);
    m_decoder->stop();
    // A decoder may be inside one of its own signals right now.
    m_decoder.release()->deleteLater();
}

void OvSoundFileDecoder::take(const QAudioBuffer &buffer)
{
    if (!m_decoder)
        return;
    const QAudioFormat f = buffer.format();
    if (m_channels == 0) {
        m_channels = f.channelCount();
        m_rate = f.sampleRate();
    }
    if (f.channelCount() != m_channels || f.sampleRate() != m_rate || m_channels <= 0 || m_rate <= 0) {
        fail(QStringLiteral("the decoder changed its format"));
        return;
    }
    const int n = buffer.sampleCount();
    if (qint64(m_samples.size()) + n > qint64(kMaxSeconds) * m_rate * m_channels) {
        fail(QStringLiteral("longer than %1 s").arg(kMaxSeconds));
        return;
    }
    const int old = m_samples.size();
    m_samples.resize(old + n);
    float *out = m_samples.data() + old;
    if (f.sampleType() == QAudioFormat::SignedInt && f.sampleSize() == 16) {
        const qint16 *in = buffer.constData<qint16>();
        for (int i = 0; i < n; ++i)
            out[i] = in[i] / 32768.0f;
    } else if (f.sampleType() == QAudioFormat::Float && f.sampleSize() == 32) {
        const float *in = buffer.constData<float>();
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
    if (!m_decoder)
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
    const int frames = interleaved.size() / channels;
    QVector<float> mono(frames);
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * channels + c];
        mono[i] = sum / channels;
    }
    const int outRate = OvSoundFormat::kSampleRate;
    const qint64 outFrames = qint64(frames) * outRate / rate;
    QVector<qint16> out(static_cast<int>(outFrames));
    for (int i = 0; i < out.size(); ++i) {
        const double src = double(i) * rate / outRate;
        const int i0 = int(src);
        const int i1 = qMin(i0 + 1, frames - 1);
        const double t = src - i0;
        const double v = mono[i0] * (1 - t) + mono[i1] * t;
        out[i] = qint16(qBound(-32768.0, std::round(v * 32767.0), 32767.0));
    }
    return out;
}
