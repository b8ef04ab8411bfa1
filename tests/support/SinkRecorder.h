#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class QAudioInput;
class QIODevice;

// Records what a sound device takes in, e.g. a sink's monitor (what a speaker really plays),
// as 48 kHz mono samples, for tests that listen.
// A plain QObject (no signals of its own): the context of its device connection.
class SinkRecorder : public QObject
{
public:
    static constexpr int kRate = 48000;

    explicit SinkRecorder(QObject *parent = nullptr);
    ~SinkRecorder() override;

    // deviceName: e.g. "tarvo_speaker.monitor". False when it cannot be opened.
    bool start(const QString &deviceName);
    void stop();
    // Everything recorded since start() or clear().
    QVector<qint16> samples() const { return m_samples; }
    // The last ms milliseconds (fewer when less was recorded).
    QVector<qint16> last(int ms) const;
    int recordedMs() const { return int(qint64(m_samples.size()) * 1000 / kRate); }
    void clear() { m_samples.clear(); }
    // Amplitude of the frequency over the last ms milliseconds.
    double toneOverLast(double frequency, int ms) const;

private:
    void pull();

    std::unique_ptr<QAudioInput> m_input;
    QIODevice *m_device = nullptr;
    QVector<qint16> m_samples;
};
