/*
 * Resolves the libsodium functions into one shared table and initializes the library before anyone
 * can use it. A table that cannot be completed is deleted, so callers of get() see either a full
 * table or null.
 */
#include "SodiumLibrary.h"

#include "SystemLibrary.h"

#include <QtDebug>

namespace {

const SodiumLibrary *load()
{
    auto *lib = new SodiumLibrary;
    decltype(&::sodium_init) init = nullptr;
    // The soname built against: libsodium.so.23.
    if (!SystemLibrary::load("sodium:", "sodium", 23,
                             {pluginEntry("sodium_init", init), pluginEntry("randombytes_buf", lib->randombytes_buf),
                              pluginEntry("crypto_secretbox_easy", lib->crypto_secretbox_easy),
                              pluginEntry("crypto_secretbox_open_easy", lib->crypto_secretbox_open_easy),
                              pluginEntry("crypto_sign_init", lib->crypto_sign_init),
                              pluginEntry("crypto_sign_update", lib->crypto_sign_update),
                              pluginEntry("crypto_sign_final_verify", lib->crypto_sign_final_verify),
                              pluginEntry("crypto_sign_final_create", lib->crypto_sign_final_create),
                              pluginEntry("crypto_sign_keypair", lib->crypto_sign_keypair)})) {
        delete lib;
        return nullptr;
    }
    // sodium_init returns 0 the first time, 1 when already initialized and -1 on failure, so only
    // negative values are errors.
    if (init() < 0) {
        qWarning().noquote() << "sodium: no working random source";
        delete lib;
        return nullptr;
    }
    return lib;
}

} // namespace

const SodiumLibrary *SodiumLibrary::get()
{
    // The static keeps a null result too, so a failed load is not tried again.
    static const SodiumLibrary *const library = load();
    return library;
}
