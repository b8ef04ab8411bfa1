/*
 * Captures 16-bit mono sound from a named input device and keeps it in memory for measuring. Qt's
 * readyRead drives the capture, so samples arrive only while the event loop runs; the tail of the
 * recording then goes to SoundAnalysis.
 */
#include "SinkRecorder.h"

#include "SoundAnalysis.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>

SinkRecorder::SinkRecorder(QObject *parent)
    : QObject(parent)
{
}

SinkRecorder::~SinkRecorder()
{
    stop();
}

bool SinkRecorder::start(const QString &deviceName)
{
    stop();
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (info.deviceName() != deviceName)
            continue;
        m_input = std::make_unique<QAudioInput>(info, format);
        // 100 ms of sound: 4800 samples of 2 bytes, 9600 bytes.
        m_input->setBufferSize(kRate / 10 * 2);
        m_device = m_input->start();
        if (!m_device)
            return false;
        connect(m_device, &QIODevice::readyRead, this, &SinkRecorder::pull);
        return true;
    }
    return false;
}

// Recorded samples stay, so they can still be measured afterwards. The device belongs to the
// QAudioInput, hence the pointer is cleared with it.
void SinkRecorder::stop()
{
    if (m_input) {
        m_input->stop();
        m_input.reset();
    }
    m_device = nullptr;
}

void SinkRecorder::pull()
{
    if (m_device)
        m_samples += SoundAnalysis::fromBytes(m_device->readAll());
}

QVector<qint16> SinkRecorder::last(int ms) const
{
    // 64-bit, since ms * 48000 overflows an int beyond about 44 s.
    const int n = int(qint64(ms) * kRate / 1000);
    return n >= m_samples.size() ? m_samples : m_samples.mid(m_samples.size() - n);
}

double SinkRecorder::toneOverLast(double frequency, int ms) const
{
    return SoundAnalysis::toneAmplitude(last(ms), frequency, kRate);
}
