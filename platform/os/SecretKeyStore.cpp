/*
 * Builds the default asynchronous calls on the blocking ones, which run in the caller's thread
 * before the answer is queued.
 */
#include "SecretKeyStore.h"

#include <QMetaObject>
#include <QObject>

void SecretKeyStore::readKeyAsync(const QString &name, QObject *context, Answer done)
{
    QByteArray key;
    QString error;
    const Status status = readKey(name, &key, &error);
    // A queued call keeps the answer from running inside this call, even when context lives in the
    // calling thread.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), status, key, error] { done(status, key, error); }, Qt::QueuedConnection);
}

void SecretKeyStore::writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done)
{
    QString error;
    const Status status = writeKey(name, key, &error);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), status, error] { done(status, QByteArray(), error); }, Qt::QueuedConnection);
}
