#pragma once

#include <QObject>
#include <QString>

#include <memory>

class OvTestSoundPlayer;

// A microphone of the private PulseAudio that hears a steady tone at a low latency: a null sink
// the tone is played into, and a plain source on top of its monitor (the sound system's sine
// source renders two seconds at a time, far too coarse for live sound).
class ToneMicrophone
{
public:
    // name: the source's name (the sink is name + "_feed").
    explicit ToneMicrophone(const QString &name);
    ~ToneMicrophone();

    // Loads the devices and starts the tone (amplitude of full scale 32767). False on failure.
    bool start(double frequency, double amplitude = 4000);
    // Silence in place of the tone (the devices stay).
    void silence();
    QString sourceName() const { return m_name; }
    QString errorString() const { return m_error; }

private:
    QString m_name;
    QString m_error;
    QStringList m_modules;
    std::unique_ptr<OvTestSoundPlayer> m_player;
};
