#pragma once

#include "SecretKeyStore.h"

#include <memory>

// The desktop's secret store (Secret Service through QtKeychain), never a plain-text fallback.
// QtKeychain works asynchronously. The asynchronous calls hand its answer on as it comes: a
// keyring that does not exist yet answers only after its "choose a password" prompt, or never.
// The waiting calls run the job to the end in a local event loop that leaves user input queued,
// with a time limit; callers that own widgets must expect timers and network events to run
// meanwhile, so windows use the asynchronous calls.
//
// QtKeychain (with D-Bus) lives in a plugin, libtarvo_keychain.so beside the program, loaded with
// the first question to the store: a start without a remembered sign-in never maps it. Without
// the plugin the store is unavailable, as when no secret service runs (logged once).
class KeychainKeyStore : public SecretKeyStore
{
public:
    explicit KeychainKeyStore(const QString &service, int timeoutMs = 10000);
    ~KeychainKeyStore() override;

    Status readKey(const QString &name, QByteArray *key, QString *error) override;
    Status writeKey(const QString &name, const QByteArray &key, QString *error) override;
    void readKeyAsync(const QString &name, QObject *context, Answer done) override;
    void writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done) override;

    // Where the plugin is taken from (programs of the build tree); empty: beside the program.
    static void setPluginPath(const QString &path);
    static bool isPluginLoaded();

private:
    // The plugin's store, made on first use; null when the plugin cannot be used.
    SecretKeyStore *store();

    QString m_service;
    int m_timeoutMs;
    std::unique_ptr<SecretKeyStore> m_store;
    bool m_tried = false;
};
