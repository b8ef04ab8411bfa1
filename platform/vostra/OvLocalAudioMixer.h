#pragma once

#include "IOvLiveAudioMixer.h"

class OvLiveObject;

// The local engine's mixer. There is no audio output yet, so an accepted file ends at once:
// onBGMPlayFinish follows every start, as it would at the end of a real playback.
class OvLocalAudioMixer : public IOvLiveAudioMixer
{
public:
    explicit OvLocalAudioMixer(OvLiveObject *liveObject);

    void setVolume(int volume) override;
    bool start(const char *utf8Path, int loopback, int replace, int cycles) override;
    void stop() override;
    void pause() override;
    void resume() override;
    int getDuration() const override;
    int getPosition() const override;
    void setPosition(int ms) override;

    int volume() const;

private:
    OvLiveObject *m_liveObject;
    int m_volume = 100;
};
