#pragma once

#include <QObject>
#include <QString>

#include <memory>

class IOvAudioStream;

// Measures a microphone: the peak of each block of about 100 ms, as 0..100.
class OvMicLevelMeter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBlockMs = 100;

    explicit OvMicLevelMeter(QObject *parent = nullptr);
    ~OvMicLevelMeter() override;

    static constexpr int kSampleRate = 16000;

    // Opens the microphone of the name (empty: the system's default) and starts measuring; false
    // when it cannot be opened.
    bool start(const QString &device);
    // Closes the device.
    void stop();
    bool isRunning() const;
    QString deviceName() const;

    // Peak of 16-bit signed samples as 0..100 (full scale is 100).
    static int levelOf(qint16 peak);

signals:
    void levelMeasured(int level);

private:
    class Sink;

    std::unique_ptr<IOvAudioStream> m_input;
    std::unique_ptr<Sink> m_sink;
    QString m_device;
};
