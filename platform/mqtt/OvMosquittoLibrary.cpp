#include "OvMosquittoLibrary.h"

#include <QLibrary>
#include <QtDebug>

namespace {

template <typename Fn>
bool resolve(QLibrary &library, const char *name, Fn &fn)
{
    fn = reinterpret_cast<Fn>(library.resolve(name));
    if (!fn)
        qWarning().noquote() << "mqtt: libmosquitto lacks" << name;
    return fn != nullptr;
}

OvMosquittoLibrary *load()
{
    // The soname the program was built against (LIBMOSQUITTO_MAJOR of <mosquitto.h> is 2 for
    // libmosquitto.so.1).
    QLibrary library(QStringLiteral("mosquitto"), 1);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qWarning().noquote() << "mqtt: libmosquitto not loaded:" << library.errorString();
        return nullptr;
    }
    auto *lib = new OvMosquittoLibrary;
    const bool complete = resolve(library, "mosquitto_lib_init", lib->mosquitto_lib_init)
        && resolve(library, "mosquitto_new", lib->mosquitto_new)
        && resolve(library, "mosquitto_destroy", lib->mosquitto_destroy)
        && resolve(library, "mosquitto_threaded_set", lib->mosquitto_threaded_set)
        && resolve(library, "mosquitto_username_pw_set", lib->mosquitto_username_pw_set)
        && resolve(library, "mosquitto_will_set", lib->mosquitto_will_set)
        && resolve(library, "mosquitto_connect_callback_set", lib->mosquitto_connect_callback_set)
        && resolve(library, "mosquitto_subscribe_callback_set", lib->mosquitto_subscribe_callback_set)
        && resolve(library, "mosquitto_message_callback_set", lib->mosquitto_message_callback_set)
        && resolve(library, "mosquitto_publish_callback_set", lib->mosquitto_publish_callback_set)
        && resolve(library, "mosquitto_connect_async", lib->mosquitto_connect_async)
        && resolve(library, "mosquitto_disconnect", lib->mosquitto_disconnect)
        && resolve(library, "mosquitto_loop", lib->mosquitto_loop)
        && resolve(library, "mosquitto_publish", lib->mosquitto_publish)
        && resolve(library, "mosquitto_subscribe", lib->mosquitto_subscribe)
        && resolve(library, "mosquitto_strerror", lib->mosquitto_strerror);
    if (!complete) {
        delete lib;
        return nullptr;
    }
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
