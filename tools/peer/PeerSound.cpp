/*
 * Keeps the wanted microphone samples and the open recording apart from the engine that uses them,
 * so commands work with or without an engine attached. A command changes m_mic or m_wav first,
 * then an apply step hands that to the current engine, and attach repeats both steps for a new
 * one. Sound files take a longer way: the decoder answers later through a signal, which ends in
 * the same useMicrophone call as the tone.
 */
#include "PeerSound.h"

#include "PeerMember.h"
#include "PeerWavWriter.h"

#include "OvSoundEngine.h"
#include "OvSoundFileDecoder.h"
#include "OvSoundFormat.h"

#include <cmath>

namespace {
void printError(const QString &text)
{
    PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("error")},
                                  {QStringLiteral("step"), QStringLiteral("sound")},
                                  {QStringLiteral("text"), text}});
}

void printMic(const QString &source)
{
    PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-mic")}, {QStringLiteral("source"), source}});
}

// One second of the tone; a whole number of hertz makes a seamless loop.
QVector<qint16> toneOf(double frequency, double amplitude)
{
    QVector<qint16> pcm(OvSoundFormat::kSampleRate);
    // The phase comes from i each time instead of being summed up, so rounding errors do not pile
    // up. At 12000 Hz and 48000 samples a second, i = 1 gives sin(pi/2), the full amplitude.
    for (int i = 0; i < pcm.size(); ++i)
        pcm[i] = qint16(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / OvSoundFormat::kSampleRate)));
    return pcm;
}
} // namespace

PeerSound::PeerSound(QObject *parent)
    : QObject(parent)
    , m_decoder(new OvSoundFileDecoder(this))
{
    connect(m_decoder, &OvSoundFileDecoder::decoded, this,
            [this](const QVector<qint16> &pcm) { useMicrophone(pcm, QStringLiteral("file")); });
    connect(m_decoder, &OvSoundFileDecoder::failed, this,
            [](const QString &reason) { printError(QStringLiteral("sound file not read: ") + reason); });
}

PeerSound::~PeerSound()
{
    // Takes the samples and the tap back from an engine that is still alive; the tap holds its own
    // reference to the writer.
    attach(nullptr);
}

bool PeerSound::isCommand(const QString &what)
{
    static const QStringList commands{QStringLiteral("mic-tone"), QStringLiteral("mic-file"), QStringLiteral("mic-device"),
                                      QStringLiteral("record"), QStringLiteral("stop-record")};
    return commands.contains(what);
}

void PeerSound::attach(OvSoundEngine *sound)
{
    // m_sound is a QPointer, so an engine that has been destroyed reads as null here and is not
    // touched below.
    if (sound == m_sound)
        return;
    if (m_sound) {
        m_sound->setMicrophoneSamples({});
        m_sound->setSpeakerTap({}, false);
    }
    m_sound = sound;
    // With a null engine both calls return at once, and m_mic and m_wav wait for the next one.
    applyMicrophone();
    applyRecording();
}

bool PeerSound::command(const QJsonObject &line)
{
    const QString what = line.value(QStringLiteral("engine")).toString();
    if (what == QLatin1String("mic-tone")) {
        const double frequency = line.value(QStringLiteral("frequency")).toDouble(440);
        const double amplitude = line.value(QStringLiteral("amplitude")).toDouble(8000);
        // The ranges are negated as a whole so that NaN, which fails every comparison, is refused
        // too. The amplitude limit keeps each sample within qint16.
        if (!(frequency > 0 && frequency < OvSoundFormat::kSampleRate / 2) || !(amplitude >= 0 && amplitude <= 32767)) {
            printError(QStringLiteral("mic-tone needs 0 < frequency < 24000 and 0 <= amplitude <= 32767"));
            return false;
        }
        // Comes before the tone is set: a file still being decoded would otherwise arrive through
        // the decoded signal and replace it.
        m_decoder->cancel();
        useMicrophone(toneOf(frequency, amplitude), QStringLiteral("tone"));
    } else if (what == QLatin1String("mic-file")) {
        const QString path = line.value(QStringLiteral("path")).toString();
        if (path.isEmpty()) {
            printError(QStringLiteral("mic-file needs a path"));
            return false;
        }
        // Returning true after this only means that decoding was asked for; the microphone in use
        // stays until the result comes.
        m_decoder->decode(path); // live-mic or an error follows
    } else if (what == QLatin1String("mic-device")) {
        m_decoder->cancel();
        useMicrophone({}, QStringLiteral("device"));
    } else if (what == QLatin1String("record")) {
        const QString path = line.value(QStringLiteral("path")).toString();
        auto wav = std::make_shared<PeerWavWriter>();
        // The new file is opened before m_wav is touched, so a path that cannot be opened leaves
        // m_wav and its tap as they were.
        if (path.isEmpty() || !wav->open(path)) {
            printError(QStringLiteral("cannot record to %1: %2").arg(path, wav->errorString()));
            return false;
        }
        m_wav = wav;
        m_wavPath = path;
        applyRecording();
        PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-record")},
                                      {QStringLiteral("path"), path},
                                      {QStringLiteral("recording"), true}});
    } else if (what == QLatin1String("stop-record")) {
        // The move empties m_wav, which makes applyRecording remove the tap, while the local
        // pointer keeps the writer for the ms value. Without a recording the event is still
        // printed, with ms 0 and the last path.
        const std::shared_ptr<PeerWavWriter> wav = std::move(m_wav);
        applyRecording();
        PeerMember::print(QJsonObject{{QStringLiteral("event"), QStringLiteral("live-record")},
                                      {QStringLiteral("path"), m_wavPath},
                                      {QStringLiteral("recording"), false},
                                      {QStringLiteral("ms"), wav ? wav->writtenMs() : 0}});
    } else {
        printError(QStringLiteral("unknown sound command"));
        return false;
    }
    return true;
}

void PeerSound::useMicrophone(const QVector<qint16> &pcm, const QString &source)
{
    // Stored even without an engine; the event is printed then too, and attach hands the samples
    // over later.
    m_mic = pcm;
    applyMicrophone();
    printMic(source);
}

void PeerSound::applyMicrophone()
{
    if (m_sound)
        m_sound->setMicrophoneSamples(m_mic);
}

void PeerSound::applyRecording()
{
    if (!m_sound)
        return;
    if (!m_wav) {
        m_sound->setSpeakerTap({}, false);
        return;
    }
    // The writer belongs to the tap from now on: the sound thread lets it go with the tap.
    std::shared_ptr<PeerWavWriter> wav = m_wav;
    m_sound->setSpeakerTap([wav](const qint16 *samples, int count) { wav->append(samples, count); }, true);
}
