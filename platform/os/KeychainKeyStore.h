#pragma once

#include "SecretKeyStore.h"

// The desktop's secret store (Secret Service through QtKeychain), never a plain-text fallback.
// QtKeychain works asynchronously; each call here runs its job to the end in a local event loop
// that leaves user input queued, with a time limit so that a hanging store cannot freeze the caller.
// Callers that own widgets must expect timers and network events to run meanwhile.
class KeychainKeyStore : public SecretKeyStore
{
public:
    explicit KeychainKeyStore(const QString &service, int timeoutMs = 10000);

    Status readKey(const QString &name, QByteArray *key, QString *error) override;
    Status writeKey(const QString &name, const QByteArray &key, QString *error) override;

private:
    QString m_service;
    int m_timeoutMs;
};
