/*
 * Gives the hub tests a handler that stores each message it is handed, and a function that fills
 * the session store with a small known class. A test passes the handler the types it shall accept,
 * gives it to the hub and later compares the stored types or texts. The store is a singleton, so
 * enterSampleClass clears the old members before adding its own.
 */
#pragma once

#include "BrokerFixture.h"

#include "EventRecorder.h"
#include "app/OrvelEvents.h"
#include "controller/IOrvelMessageHandle.h"
#include "utils/OrvelSessionData.h"


#include <QSet>
#include <QStringList>
#include <QVariantMap>

// A handler that records what the hub hands it.
class RecordingHandler : public IOrvelMessageHandle
{
public:
    struct Received
    {
        int type;
        QVariantMap data;
        QVariantMap sender;
    };

    // With the default empty set the handler accepts no type.
    explicit RecordingHandler(QSet<int> types = {})
        : types(std::move(types))
    { }

    void onImLoginSuccess() override { ++imLogins; }
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override
    {
        received.append({type, data, sender});
    }
    QString sendMessage(int, const QVariantMap &, const QString &) override { return QString(); }
    bool isHandleMessage(int type) override { return types.contains(type); }

    QList<int> receivedTypes() const
    {
        QList<int> out;
        for (const Received &r : received)
            out << r.type;
        return out;
    }
    // A message without the key still adds an empty string, so positions match those in received.
    QStringList receivedTexts(const char *key) const
    {
        QStringList out;
        for (const Received &r : received)
            out << r.data.value(QLatin1String(key)).toString();
        return out;
    }

    QSet<int> types;
    QList<Received> received;
    int imLogins = 0;
};

// The class the tests sit in: the own student 30001, teacher 9101, a second student 30002.
inline void enterSampleClass(const QString &classId, bool withTeacher = true)
{
    OrvelSessionData &store = OrvelSessionData::instance();
    store.removeOtherUsers();
    store.removeSelfUser();
    auto member = [&store](const char *uid, int role, bool self) {
        OrvelUserInfo user;
        user.uid = QString::fromLatin1(uid);
        user.role = role;
        user.isSelf = self;
        store.addUser(user);
    };
    member("30001", 1, true);
    // False leaves only students in the class.
    if (withTeacher)
        member("9101", 0, false);
    member("30002", 1, false);
    store.setClassId(classId);
    store.setInClass(true);
}
