#pragma once

#include "IOvLiveAudioMixer.h"

#include <QObject>
#include <QString>

#include <functional>

class OvLiveObject;
class OvSoundEngine;
class OvSoundFileDecoder;

// The local engine's mixer: the file is decoded whole, then the engine's sound mixes it into the
// own speaker and, unless loopback asks for the own speaker only, into the sound the channel
// hears. The end of a playback, also of one that could not start, is onBGMPlayFinish.
class OvLocalAudioMixer : public QObject, public IOvLiveAudioMixer
{
    Q_OBJECT

public:
    // ensureSound: called before a file plays, so the engine's sound runs (it may be outside a channel).
    OvLocalAudioMixer(OvLiveObject *liveObject, OvSoundEngine *sound, std::function<void()> ensureSound = {});
    ~OvLocalAudioMixer() override;

    void setVolume(int volume) override;
    bool start(const char *utf8Path, int loopback, int replace, int cycles) override;
    void stop() override;
    void pause() override;
    void resume() override;
    int getDuration() const override;
    int getPosition() const override;
    void setPosition(int ms) override;

    int volume() const;
    bool isPlaying() const { return m_state != Idle; }

private:
    enum State { Idle, Decoding, Playing };
    void finish();

    OvLiveObject *m_liveObject;
    OvSoundEngine *m_sound;
    std::function<void()> m_ensureSound;
    OvSoundFileDecoder *m_decoder;
    State m_state = Idle;
    bool m_paused = false;
    int m_volume = 100;
    int m_loopback = 0;
    int m_replace = 0;
    int m_cycles = 1;
    int m_pendingPosition = -1; // a seek asked for while the file is still being decoded
    int m_playback = 0;         // the sound engine's number of the playing file
};
