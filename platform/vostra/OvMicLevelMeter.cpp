/*
 * Has the media backend push 16 kHz mono samples into a private sink, which keeps the largest
 * magnitude of each block and emits it as a level. start() makes the sink before the stream that
 * writes into it, and stop() removes them in the opposite order.
 */
#include "OvMicLevelMeter.h"

#include "IOvMediaBackend.h"
#include "OvMediaBackend.h"

#include <QIODevice>
#include <QtDebug>

#include <cstdlib>
#include <cstring>

// Takes the recorded samples (16-bit signed, mono) and reports one peak per block.
class OvMicLevelMeter::Sink : public QIODevice
{
public:
    Sink(OvMicLevelMeter *meter, int blockSamples)
        : m_meter(meter)
        , m_blockSamples(blockSamples)
    {
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 samples = len / qint64(sizeof(qint16));
        for (qint64 i = 0; i < samples; ++i) {
            qint16 sample;
            // Copied bytewise because data need not be aligned for a qint16.
            std::memcpy(&sample, data + i * qint64(sizeof(qint16)), sizeof(sample));
            // -32768 has no positive twin; clamp so it counts as full scale.
            const int magnitude = qMin(32767, std::abs(int(sample)));
            m_peak = qMax(m_peak, magnitude);
            // The count carries over between writes, so a block may span several of them; 16000 *
            // 100 / 1000 = 1600 samples make one level.
            if (++m_count >= m_blockSamples) {
                emit m_meter->levelMeasured(levelOf(qint16(m_peak)));
                m_peak = 0;
                m_count = 0;
            }
        }
        return len;
    }

private:
    OvMicLevelMeter *m_meter;
    int m_blockSamples;
    int m_peak = 0;
    int m_count = 0;
};

OvMicLevelMeter::OvMicLevelMeter(QObject *parent)
    : QObject(parent)
{
}

OvMicLevelMeter::~OvMicLevelMeter()
{
    stop();
}

int OvMicLevelMeter::levelOf(qint16 peak)
{
    const int magnitude = qMin(32767, std::abs(int(peak)));
    // Half the divisor is added to round to the nearest level: a peak of 163 gives 32683 / 32767 =
    // 0, 164 gives 32783 / 32767 = 1.
    return (magnitude * 100 + 32767 / 2) / 32767;
}

bool OvMicLevelMeter::start(const QString &device)
{
    stop();
    IOvMediaBackend *media = OvMediaBackend::get();
    // An empty device comes back as the default's real name, which deviceName() then reports.
    const QString name = media ? media->audioDevice(OvAudioMode::Input, device) : QString();
    if (name.isEmpty())
        return false;
    m_sink = std::make_unique<Sink>(this, kSampleRate * kBlockMs / 1000);
    m_sink->open(QIODevice::WriteOnly);
    QString error;
    // Small buffers, so a level follows the voice within a block or two.
    const int bufferBytes = kSampleRate * 2 * kBlockMs / 2 / 1000;
    // The buffer comes to 1600 bytes, which is 800 samples or 50 ms, half a block.
    m_input.reset(media->openAudio(OvAudioMode::Input, name, {kSampleRate, 1}, bufferBytes, m_sink.get(), &error));
    if (!m_input) {
        qWarning() << "vostra: microphone" << name << "(16 kHz mono):" << error;
        stop();
        return false;
    }
    m_device = name;
    return true;
}

void OvMicLevelMeter::stop()
{
    // The stream goes first, as it may write into the sink until it is closed.
    m_input.reset();
    m_sink.reset();
    m_device.clear();
}

bool OvMicLevelMeter::isRunning() const
{
    return m_input != nullptr;
}

QString OvMicLevelMeter::deviceName() const
{
    return m_device;
}
