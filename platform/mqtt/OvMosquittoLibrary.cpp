/*
 * Fills a table of libmosquitto function pointers at run time and hands the same table to every
 * caller. load() builds the table on the heap, passes its fields to SystemLibrary::load() to be
 * filled, and initialises the library. get() runs load() once and remembers the outcome, a null
 * result included, so a failed load is not tried again.
 */
#include "OvMosquittoLibrary.h"

#include "SystemLibrary.h"

namespace {

OvMosquittoLibrary *load()
{
    auto *lib = new OvMosquittoLibrary;
    // The soname the program was built against (LIBMOSQUITTO_MAJOR of <mosquitto.h> is 2 for
    // libmosquitto.so.1).
    const bool complete = SystemLibrary::load(
        "mqtt:", "mosquitto", 1,
        {pluginEntry("mosquitto_lib_init", lib->mosquitto_lib_init), pluginEntry("mosquitto_new", lib->mosquitto_new),
         pluginEntry("mosquitto_destroy", lib->mosquitto_destroy),
         pluginEntry("mosquitto_threaded_set", lib->mosquitto_threaded_set),
         pluginEntry("mosquitto_username_pw_set", lib->mosquitto_username_pw_set),
         pluginEntry("mosquitto_will_set", lib->mosquitto_will_set),
         pluginEntry("mosquitto_connect_callback_set", lib->mosquitto_connect_callback_set),
         pluginEntry("mosquitto_subscribe_callback_set", lib->mosquitto_subscribe_callback_set),
         pluginEntry("mosquitto_message_callback_set", lib->mosquitto_message_callback_set),
         pluginEntry("mosquitto_publish_callback_set", lib->mosquitto_publish_callback_set),
         pluginEntry("mosquitto_connect_async", lib->mosquitto_connect_async),
         pluginEntry("mosquitto_disconnect", lib->mosquitto_disconnect),
         pluginEntry("mosquitto_loop", lib->mosquitto_loop), pluginEntry("mosquitto_publish", lib->mosquitto_publish),
         pluginEntry("mosquitto_subscribe", lib->mosquitto_subscribe),
         pluginEntry("mosquitto_strerror", lib->mosquitto_strerror),
         pluginEntry("mosquitto_int_option", lib->mosquitto_int_option),
         pluginEntry("mosquitto_socket", lib->mosquitto_socket)});
    // A partly filled table is thrown away, so callers test one pointer from get() and not the
    // single functions.
    if (!complete) {
        delete lib;
        return nullptr;
    }
    // libmosquitto requires this call before its other functions, so it runs here, before get()
    // can hand out the table.
    lib->mosquitto_lib_init();
    return lib;
}

} // namespace

const OvMosquittoLibrary *OvMosquittoLibrary::get()
{
    // Made once, kept for the run (the library is never unloaded).
    static const OvMosquittoLibrary *const library = load();
    return library;
}
