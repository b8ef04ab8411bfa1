#pragma once

#include "SecretKeyStore.h"

#include <QMap>
#include <QPointer>
#include <QVector>

// An in-memory secret store that can be told to fail, or to hold its answers like a desktop store
// whose prompt nobody has dealt with yet, for the paths the desktop's store cannot be made to take
// on demand.
class FakeKeyStore : public SecretKeyStore
{
public:
    bool available = true;
    bool holdAnswers = false; // asynchronous questions wait for answerHeld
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

    void readKeyAsync(const QString &name, QObject *context, Answer done) override
    {
        if (!holdAnswers)
            return SecretKeyStore::readKeyAsync(name, context, std::move(done));
        held.append({false, name, QByteArray(), context, std::move(done)});
    }

    void writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done) override
    {
        if (!holdAnswers)
            return SecretKeyStore::writeKeyAsync(name, key, context, std::move(done));
        held.append({true, name, key, context, std::move(done)});
    }

    int heldCount() const { return held.size(); }

    // Answers the oldest held question as the store stands now (after `available` was set).
    void answerHeld()
    {
        const Held question = held.takeFirst();
        if (!question.context)
            return;
        QByteArray key;
        QString error;
        const Status status = question.write ? writeKey(question.name, question.key, &error)
                                             : readKey(question.name, &key, &error);
        question.done(status, key, error);
    }

private:
    struct Held
    {
        bool write = false;
        QString name;
        QByteArray key;
        QPointer<QObject> context;
        Answer done;
    };
    QVector<Held> held;
};
