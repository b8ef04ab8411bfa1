#pragma once

#include <opus.h>

// libopus, loaded when the first sound is encoded or decoded rather than linked into the program,
// which would map it at every start. The functions keep the names and types of <opus.h>.
struct OvOpusLibrary
{
    decltype(&::opus_encoder_create) opus_encoder_create = nullptr;
    decltype(&::opus_encoder_ctl) opus_encoder_ctl = nullptr;
    decltype(&::opus_encoder_destroy) opus_encoder_destroy = nullptr;
    decltype(&::opus_encode) opus_encode = nullptr;
    decltype(&::opus_decoder_create) opus_decoder_create = nullptr;
    decltype(&::opus_decoder_destroy) opus_decoder_destroy = nullptr;
    decltype(&::opus_decode) opus_decode = nullptr;
    decltype(&::opus_packet_get_nb_samples) opus_packet_get_nb_samples = nullptr;
    decltype(&::opus_strerror) opus_strerror = nullptr;

    // The library with every function resolved, loaded on the first call (thread-safe) and kept
    // for the run; null, with the reason logged once, when it cannot be loaded.
    static const OvOpusLibrary *get();
};
