#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class OvSoundEngine;
class OvSoundFileDecoder;
class PeerWavWriter;

// The peer's sound, so tests hear both ways without a person: a generated tone or a sound file as
// its microphone, and what it receives (the other members mixed, as its speaker would play them)
// written to a WAV file in place of the speaker. The settings outlive an engine switch.
// Commands (stdin, {"engine": ...}):
//   "mic-tone"  frequency (Hz, default 440), amplitude (0..32767, default 8000)
//   "mic-file"  path: any sound file the media framework reads, played in a loop
//   "mic-device"      the chosen microphone again
//   "record"    path: the WAV file (48 kHz mono 16-bit), whole after every frame
//   "stop-record"     the speaker again
// Events: {"event":"live-mic","source":"tone"|"file"|"device"} once the source is in place,
//         {"event":"live-record","path":P,"recording":B,"ms":N} (ms written, when it stops).
class PeerSound : public QObject
{
    Q_OBJECT
public:
    explicit PeerSound(QObject *parent = nullptr);
    ~PeerSound() override;

    static bool isCommand(const QString &what);
    // Takes the engine's sound and applies the settings to it (null: lets it go).
    void attach(OvSoundEngine *sound);
    // One command line; false (and an error line) when it is not a valid one.
    bool command(const QJsonObject &line);

private:
    void useMicrophone(const QVector<qint16> &pcm, const QString &source);
    void applyMicrophone();
    void applyRecording();

    QPointer<OvSoundEngine> m_sound;
    QVector<qint16> m_mic; // empty: the device
    std::shared_ptr<PeerWavWriter> m_wav;
    QString m_wavPath;
    OvSoundFileDecoder *m_decoder;
};
