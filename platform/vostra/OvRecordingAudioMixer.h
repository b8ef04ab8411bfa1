#pragma once

#include "IOvLiveAudioMixer.h"

class OvRecordingLiveEngine;

// The recording engine's mixer: records "mixer.<operation>" on its engine.
class OvRecordingAudioMixer : public IOvLiveAudioMixer
{
public:
    explicit OvRecordingAudioMixer(const OvRecordingLiveEngine *engine);

    void setVolume(int volume) override;
    bool start(const char *utf8Path, int loopback, int replace, int cycles) override;
    void stop() override;
    void pause() override;
    void resume() override;
    int getDuration() const override;
    int getPosition() const override;
    void setPosition(int ms) override;

    // What getDuration and getPosition report (setPosition also moves the position).
    void setDuration(int ms);
    void setReportedPosition(int ms);

private:
    const OvRecordingLiveEngine *m_engine;
    int m_duration = 0;
    int m_position = 0;
};
