#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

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

    // The store's answer: the key for a read, empty for a write.
    using Answer = std::function<void(Status status, const QByteArray &key, const QString &error)>;

    virtual ~SecretKeyStore() = default;
    virtual Status readKey(const QString &name, QByteArray *key, QString *error) = 0;
    virtual Status writeKey(const QString &name, const QByteArray &key, QString *error) = 0;

    // Without waiting: the answer comes later through the event loop of the context's thread, never
    // before the call returns, and not at all once the context is gone. A store may take as long as
    // its user takes with a prompt, or never answer. The defaults answer from the calls above.
    virtual void readKeyAsync(const QString &name, QObject *context, Answer done);
    virtual void writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done);
};
