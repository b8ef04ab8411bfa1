/*
 * Plays a sound file as background music: start checks the file and has it decoded, the decoder's
 * signal hands the samples to the sound engine, and the engine's end signal closes the playback.
 * m_state goes from Idle to Decoding to Playing and decides what pausing, seeking and stopping
 * touch. A pause or seek asked for while decoding is kept and applied once the file plays. finish
 * reports the end to listeners, while stop returns to Idle silently.
 */
#include "OvLocalAudioMixer.h"

#include "OvLiveObject.h"
#include "OvSoundEngine.h"
#include "OvSoundFileDecoder.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

OvLocalAudioMixer::OvLocalAudioMixer(OvLiveObject *liveObject, OvSoundEngine *sound, std::function<void()> ensureSound)
    : m_liveObject(liveObject)
    , m_sound(sound)
    , m_ensureSound(std::move(ensureSound))
    , m_decoder(new OvSoundFileDecoder(this))
{
    connect(m_decoder, &OvSoundFileDecoder::decoded, this, [this](const QVector<qint16> &pcm) {
        // A result that comes in after stop is dropped.
        if (m_state != Decoding)
            return;
        m_state = Playing;
        if (m_ensureSound)
            m_ensureSound();
        m_sound->setBackgroundVolume(m_volume);
        // Only the value 1 turns loopback or replace on; the returned number identifies this
        // playback when its end is reported.
        m_playback = m_sound->playBackground(pcm, m_loopback == 1, m_replace == 1, m_cycles);
        // A kept seek, say 5000, is applied only now that playBackground has set up the file.
        if (m_pendingPosition >= 0)
            m_sound->setBackgroundPosition(m_pendingPosition);
        m_pendingPosition = -1;
        if (m_paused)
            m_sound->pauseBackground(true);
    });
    connect(m_decoder, &OvSoundFileDecoder::failed, this, [this]() {
        if (m_state == Decoding)
            finish();
    });
    // The number is compared so that a late end of an earlier file does not finish the one playing
    // now.
    connect(m_sound, &OvSoundEngine::backgroundFinished, this, [this](int playback) {
        if (m_state == Playing && playback == m_playback)
            finish();
    });
}

OvLocalAudioMixer::~OvLocalAudioMixer() = default;

void OvLocalAudioMixer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    m_sound->setBackgroundVolume(m_volume);
}

bool OvLocalAudioMixer::start(const char *utf8Path, int loopback, int replace, int cycles)
{
    stop();
    const QFileInfo file(QString::fromUtf8(utf8Path ? utf8Path : ""));
    // A null path has become an empty one and is refused here, as is a cycle count of 0; negative
    // counts pass.
    if (cycles == 0 || !file.isFile() || !file.isReadable()) {
        qWarning("vostra: audio mixer cannot play %s", qUtf8Printable(file.filePath()));
        // Listeners wait for the end of the playback: a start that fails ends at once.
        m_liveObject->postSignal(&OvLiveObject::onBGMPlayFinish);
        return false;
    }
    m_state = Decoding;
    m_paused = false;
    m_loopback = loopback;
    m_replace = replace;
    m_cycles = cycles;
    m_pendingPosition = -1;
    m_decoder->decode(file.filePath());
    return true;
}

void OvLocalAudioMixer::finish()
{
    m_state = Idle;
    m_paused = false;
    m_liveObject->postSignal(&OvLiveObject::onBGMPlayFinish);
}

void OvLocalAudioMixer::stop()
{
    // A stop is no end of the file: no onBGMPlayFinish.
    if (m_state == Decoding)
        m_decoder->cancel();
    else if (m_state == Playing)
        m_sound->stopBackground();
    m_state = Idle;
    m_paused = false;
}

void OvLocalAudioMixer::pause()
{
    if (m_state == Idle)
        return;
    m_paused = true;
    m_sound->pauseBackground(true);
}

void OvLocalAudioMixer::resume()
{
    if (m_state == Idle)
        return;
    m_paused = false;
    m_sound->pauseBackground(false);
}

int OvLocalAudioMixer::getDuration() const
{
    return m_state == Playing ? m_sound->backgroundDuration() : 0;
}

int OvLocalAudioMixer::getPosition() const
{
    return m_state == Playing ? m_sound->backgroundPosition() : 0;
}

void OvLocalAudioMixer::setPosition(int ms)
{
    // Clamped at 0 because -1 stands for no waiting seek: -50 is kept as 0.
    if (m_state == Decoding)
        m_pendingPosition = qMax(0, ms);
    else if (m_state == Playing)
        m_sound->setBackgroundPosition(ms);
}

int OvLocalAudioMixer::volume() const
{
    return m_volume;
}
