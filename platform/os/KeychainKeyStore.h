#pragma once

#include "SecretKeyStore.h"

// The desktop's secret store (Secret Service through QtKeychain), never a plain-text fallback.
// QtKeychain works asynchronously. The asynchronous calls hand its answer on as it comes: a
// keyring that does not exist yet answers only after its "choose a password" prompt, or never.
// The waiting calls run the job to the end in a local event loop that leaves user input queued,
// with a time limit; callers that own widgets must expect timers and network events to run
// meanwhile, so windows use the asynchronous calls.
class KeychainKeyStore : public SecretKeyStore
{
public:
    explicit KeychainKeyStore(const QString &service, int timeoutMs = 10000);

    Status readKey(const QString &name, QByteArray *key, QString *error) override;
    Status writeKey(const QString &name, const QByteArray &key, QString *error) override;
    void readKeyAsync(const QString &name, QObject *context, Answer done) override;
    void writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done) override;

private:
    QString m_service;
    int m_timeoutMs;
};
