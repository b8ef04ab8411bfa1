#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QIODevice>
#include <QObject>

#include <memory>

class QAudioInput;

// Measures a microphone: the peak of each block of about 100 ms, as 0..100.
class OvMicLevelMeter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBlockMs = 100;

    explicit OvMicLevelMeter(QObject *parent = nullptr);
    ~OvMicLevelMeter() override;

    // Opens the device and starts measuring; false when it cannot be opened.
    bool start(const QAudioDeviceInfo &device);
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

    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<Sink> m_sink;
    QString m_device;
};
