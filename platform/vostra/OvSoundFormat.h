#pragma once

#include "IOvMediaBackend.h"

// The one sound format of the engine's channel: 48 kHz mono 16-bit, in 20 ms frames, Opus on the wire.
struct OvSoundFormat
{
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 1;
    static constexpr int kFrameMs = 20;
    static constexpr int kFrameSamples = kSampleRate * kFrameMs / 1000; // 960
    static constexpr int kFrameBytes = kFrameSamples * 2;
    // Speech at a modest rate; Opus keeps it clear well below this.
    static constexpr int kBitrate = 32000;
    // The largest Opus packet of one frame (the codec's own limit).
    static constexpr int kMaxOpusBytes = 1275;

    static constexpr OvPcmFormat pcmFormat() { return {kSampleRate, kChannels}; }
};
