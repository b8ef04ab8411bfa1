#pragma once

#include <mosquitto.h>

#include <QString>

// libmosquitto, loaded when the first MQTT client starts rather than linked into the program: it
// brings OpenSSL with it, which nothing else needs before a class. The functions keep the names
// and types of <mosquitto.h>.
struct OvMosquittoLibrary
{
    decltype(&::mosquitto_lib_init) mosquitto_lib_init = nullptr;
    decltype(&::mosquitto_new) mosquitto_new = nullptr;
    decltype(&::mosquitto_destroy) mosquitto_destroy = nullptr;
    decltype(&::mosquitto_threaded_set) mosquitto_threaded_set = nullptr;
    decltype(&::mosquitto_username_pw_set) mosquitto_username_pw_set = nullptr;
    decltype(&::mosquitto_will_set) mosquitto_will_set = nullptr;
    decltype(&::mosquitto_connect_callback_set) mosquitto_connect_callback_set = nullptr;
    decltype(&::mosquitto_subscribe_callback_set) mosquitto_subscribe_callback_set = nullptr;
    decltype(&::mosquitto_message_callback_set) mosquitto_message_callback_set = nullptr;
    decltype(&::mosquitto_publish_callback_set) mosquitto_publish_callback_set = nullptr;
    decltype(&::mosquitto_connect_async) mosquitto_connect_async = nullptr;
    decltype(&::mosquitto_disconnect) mosquitto_disconnect = nullptr;
    decltype(&::mosquitto_loop) mosquitto_loop = nullptr;
    decltype(&::mosquitto_publish) mosquitto_publish = nullptr;
    decltype(&::mosquitto_subscribe) mosquitto_subscribe = nullptr;
    decltype(&::mosquitto_strerror) mosquitto_strerror = nullptr;

    // The library with every function resolved and mosquitto_lib_init run, loaded on the first
    // call (thread-safe) and kept for the run; null, with the reason logged once, when it cannot
    // be loaded.
    static const OvMosquittoLibrary *get();
};
