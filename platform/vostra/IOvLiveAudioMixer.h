#pragma once

// Background sound played into the channel and on the own speaker (one file at a time).
// The end of a playback, also a failed start, is reported by the live object's onBGMPlayFinish.
class IOvLiveAudioMixer
{
public:
    virtual ~IOvLiveAudioMixer() = default;

    virtual void setVolume(int volume) = 0; // 0..100
    // utf8Path: the file; loopback: 1 plays on the own speaker only; replace: 1 replaces the
    // microphone in the channel; cycles: number of play-throughs (-1 endless). False when not started.
    virtual bool start(const char *utf8Path, int loopback, int replace, int cycles) = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual int getDuration() const = 0; // ms of the file playing, 0 when none
    virtual int getPosition() const = 0; // ms played
    virtual void setPosition(int ms) = 0;
};
