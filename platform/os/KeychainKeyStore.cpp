/*
 * Passes key requests on to a store created by the keychain plugin. The four request methods ask
 * store() first, which tries the plugin on the first request and then keeps the result for this
 * object. Without a plugin store the waiting calls return Unavailable with a fixed message, and
 * the asynchronous ones go to the base class.
 */
#include "KeychainKeyStore.h"

#include "KeychainPluginEntry.h"
#include "PluginLibrary.h"

namespace {

PluginLibrary &plugin()
{
    // One library object serves all stores of the process, so setPluginPath() and isPluginLoaded()
    // can be static, while the store made from it belongs to one KeychainKeyStore.
    static PluginLibrary library("secret store (no remembered password without it)",
                                 QStringLiteral("libtarvo_keychain.so"), TARVO_KEYCHAIN_INTERFACE_VERSION_SYMBOL,
                                 TARVO_KEYCHAIN_PLUGIN_INTERFACE_VERSION);
    return library;
}

const QString kNoPlugin = QStringLiteral("secret store plugin not loaded");

} // namespace

KeychainKeyStore::KeychainKeyStore(const QString &service, int timeoutMs)
    : m_service(service)
    , m_timeoutMs(timeoutMs)
{
}

KeychainKeyStore::~KeychainKeyStore() = default;

void KeychainKeyStore::setPluginPath(const QString &path)
{
    plugin().setPath(path);
}

bool KeychainKeyStore::isPluginLoaded()
{
    return plugin().isLoaded();
}

SecretKeyStore *KeychainKeyStore::store()
{
    if (!m_tried) {
        // Set before the attempt, so a failed load is remembered too and later requests get null
        // without trying again.
        m_tried = true;
        TarvoKeychainCreateFn create = nullptr;
        if (plugin().load({pluginEntry(TARVO_KEYCHAIN_CREATE_SYMBOL, create)}))
            m_store.reset(create(m_service, m_timeoutMs));
    }
    return m_store.get();
}

SecretKeyStore::Status KeychainKeyStore::readKey(const QString &name, QByteArray *key, QString *error)
{
    if (SecretKeyStore *real = store())
        return real->readKey(name, key, error);
    if (error)
        *error = kNoPlugin;
    // The key output is left untouched here, and error may be null.
    return Status::Unavailable;
}

SecretKeyStore::Status KeychainKeyStore::writeKey(const QString &name, const QByteArray &key, QString *error)
{
    if (SecretKeyStore *real = store())
        return real->writeKey(name, key, error);
    if (error)
        *error = kNoPlugin;
    return Status::Unavailable;
}

void KeychainKeyStore::readKeyAsync(const QString &name, QObject *context, Answer done)
{
    if (SecretKeyStore *real = store())
        real->readKeyAsync(name, context, std::move(done));
    else
        SecretKeyStore::readKeyAsync(name, context, std::move(done)); // unavailable, answered later
}

void KeychainKeyStore::writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done)
{
    if (SecretKeyStore *real = store())
        real->writeKeyAsync(name, key, context, std::move(done));
    else
        SecretKeyStore::writeKeyAsync(name, key, context, std::move(done));
}
