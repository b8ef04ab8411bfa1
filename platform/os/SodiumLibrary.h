#pragma once

#include <sodium.h>

// libsodium, loaded with the first protection, key or signature it is asked for: the start of the
// program, which has nothing to protect before a sign-in, does not map it. The functions keep the
// names and types of <sodium.h>.
struct SodiumLibrary
{
    decltype(&::randombytes_buf) randombytes_buf = nullptr;
    decltype(&::crypto_secretbox_easy) crypto_secretbox_easy = nullptr;
    decltype(&::crypto_secretbox_open_easy) crypto_secretbox_open_easy = nullptr;
    decltype(&::crypto_sign_init) crypto_sign_init = nullptr;
    decltype(&::crypto_sign_update) crypto_sign_update = nullptr;
    decltype(&::crypto_sign_final_verify) crypto_sign_final_verify = nullptr;
    decltype(&::crypto_sign_final_create) crypto_sign_final_create = nullptr;
    decltype(&::crypto_sign_keypair) crypto_sign_keypair = nullptr;

    // The library with every function resolved and sodium_init run, loaded on the first call
    // (thread-safe) and kept for the run; null, with the reason logged once, when it cannot be
    // loaded or has no working random source.
    static const SodiumLibrary *get();
};
