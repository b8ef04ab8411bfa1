#pragma once

#include "SecretKeyStore.h"

// The entry points of the secret-store plugin (libtarvo_keychain.so), looked up by name. The
// version changes with SecretKeyStore, so a stale plugin is refused rather than called.
#define TARVO_KEYCHAIN_PLUGIN_INTERFACE_VERSION 1
extern "C" {
typedef int (*TarvoKeychainInterfaceVersionFn)();
// A store of the desktop's Secret Service for the service name; deleted by its caller.
typedef SecretKeyStore *(*TarvoKeychainCreateFn)(const QString &service, int timeoutMs);
}
#define TARVO_KEYCHAIN_INTERFACE_VERSION_SYMBOL "tarvoKeychainInterfaceVersion"
#define TARVO_KEYCHAIN_CREATE_SYMBOL "tarvoCreateKeychainStore"
