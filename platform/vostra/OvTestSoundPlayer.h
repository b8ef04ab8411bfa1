#pragma once

#include "IOvMediaBackend.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

// Plays a sound file on one speaker over and over until stopped: the whole file is decoded
// first (test sounds are a few seconds long), then played from memory in a loop.
class OvTestSoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit OvTestSoundPlayer(QObject *parent = nullptr);
    ~OvTestSoundPlayer() override;

    // Starts decoding the file and then playing it on the speaker of the name (an empty name is no
    // speaker); a running play stops first.
    void play(const QString &path, const QString &device);
    // Stops and closes the speaker; harmless when nothing plays.
    void stop();
    // From play() until stop() or a failure.
    bool isActive() const;
    // Microseconds of sound the speaker has taken so far (0 before the playing starts).
    qint64 processedUSecs() const;
    QString deviceName() const;

    // The format files are decoded to and played in (16-bit).
    static constexpr OvPcmFormat playFormat() { return {44100, 2}; }

signals:
    // The file could not be read or decoded, or the speaker could not be opened.
    void failed(const QString &reason);

private:
    class Loop;

    void startOutput();
    void fail(const QString &reason);

    std::unique_ptr<IOvSoundDecoding> m_decoder;
    std::unique_ptr<IOvAudioStream> m_output;
    std::unique_ptr<Loop> m_loop;
    QByteArray m_pcm;
    QString m_device;
    bool m_active = false;
};
