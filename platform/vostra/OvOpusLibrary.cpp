/*
 * Fills a table of libopus function pointers once per run and hands the same table to every caller
 * of get().
 */
#include "OvOpusLibrary.h"

#include "SystemLibrary.h"

namespace {

const OvOpusLibrary *load()
{
    auto *lib = new OvOpusLibrary;
    // The soname built against: libopus.so.0.
    if (!SystemLibrary::load("vostra: sound codec", "opus", 0,
                             {pluginEntry("opus_encoder_create", lib->opus_encoder_create),
                              pluginEntry("opus_encoder_ctl", lib->opus_encoder_ctl),
                              pluginEntry("opus_encoder_destroy", lib->opus_encoder_destroy),
                              pluginEntry("opus_encode", lib->opus_encode),
                              pluginEntry("opus_decoder_create", lib->opus_decoder_create),
                              pluginEntry("opus_decoder_destroy", lib->opus_decoder_destroy),
                              pluginEntry("opus_decode", lib->opus_decode),
                              pluginEntry("opus_packet_get_nb_samples", lib->opus_packet_get_nb_samples),
                              pluginEntry("opus_strerror", lib->opus_strerror)})) {
        // A partly filled table must not get out: the encoder and decoder test only the table
        // pointer, not each function.
        delete lib;
        return nullptr;
    }
    return lib;
}

} // namespace

const OvOpusLibrary *OvOpusLibrary::get()
{
    // A null is kept as well, so a failed load is not tried again in this run.
    static const OvOpusLibrary *const library = load();
    return library;
}
