#include "OvMicLevelMeter.h"

#include <QAudioInput>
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
            std::memcpy(&sample, data + i * qint64(sizeof(qint16)), sizeof(sample));
            // -32768 has no positive twin; clamp so it counts as full scale.
            const int magnitude = qMin(32767, std::abs(int(sample)));
            m_peak = qMax(m_peak, magnitude);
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
    return (magnitude * 100 + 32767 / 2) / 32767;
}

bool OvMicLevelMeter::start(const QAudioDeviceInfo &device)
{
    stop();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    if (!device.isFormatSupported(format)) {
        qWarning() << "vostra: microphone" << device.deviceName() << "cannot record 16 kHz mono";
        return false;
    }
    m_sink = std::make_unique<Sink>(this, format.sampleRate() * kBlockMs / 1000);
    m_sink->open(QIODevice::WriteOnly);
    m_input = std::make_unique<QAudioInput>(device, format);
    // Small buffers, so a level follows the voice within a block or two.
    m_input->setBufferSize(format.bytesForDuration(kBlockMs * 1000 / 2));
    m_input->start(m_sink.get());
    if (m_input->error() != QAudio::NoError) {
        qWarning() << "vostra: microphone" << device.deviceName() << "did not open, error" << m_input->error();
        stop();
        return false;
    }
    m_device = device.deviceName();
    return true;
}

void OvMicLevelMeter::stop()
{
    if (m_input) {
        m_input->stop();
        m_input.reset();
    }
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
