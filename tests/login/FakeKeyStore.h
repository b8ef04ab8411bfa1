#pragma once

#include "SecretKeyStore.h"

#include <QMap>

// An in-memory secret store that can be told to fail, for the error paths the desktop's store
// cannot be made to take on demand.
class FakeKeyStore : public SecretKeyStore
{
public:
    bool available = true;
    int reads = 0;
    int writes = 0;
    QMap<QString, QByteArray> keys;

    Status readKey(const QString &name, QByteArray *key, QString *error) override
    {
        ++reads;
        if (!available) {
            *error = QStringLiteral("fake store unavailable");
            return Status::Unavailable;
        }
        if (!keys.contains(name))
            return Status::NotFound;
        *key = keys.value(name);
        return Status::Ok;
    }

    Status writeKey(const QString &name, const QByteArray &key, QString *error) override
    {
        ++writes;
        if (!available) {
            *error = QStringLiteral("fake store unavailable");
            return Status::Unavailable;
        }
        keys.insert(name, key);
        return Status::Ok;
    }
};
