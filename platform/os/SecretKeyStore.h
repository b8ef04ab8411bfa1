#pragma once

#include <QByteArray>
#include <QString>

// Where the per-user protection key lives: the desktop's secret store in the program, a fake in
// tests that need to force a fault.
class SecretKeyStore
{
public:
    enum class Status {
        Ok,
        NotFound,    // the store works, but holds no such key
        Unavailable, // no store reachable, locked, or it refused
    };

    virtual ~SecretKeyStore() = default;
    virtual Status readKey(const QString &name, QByteArray *key, QString *error) = 0;
    virtual Status writeKey(const QString &name, const QByteArray &key, QString *error) = 0;
};
