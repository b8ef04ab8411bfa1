#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class SecretKeyStore;

// Protects small secrets of the current user (the remembered password) at rest: authenticated
// encryption (XSalsa20-Poly1305) with a random 32-byte key that only the user's secret store holds.
// Without a reachable secret store nothing can be protected, and callers then store nothing.
//
// Protected form: "TVP1" + 24-byte nonce + ciphertext with its 16-byte tag.
class UserDataProtection
{
public:
    explicit UserDataProtection(std::shared_ptr<SecretKeyStore> store,
                                const QString &keyName = QStringLiteral("user-data-key"));
    ~UserDataProtection();
    UserDataProtection(const UserDataProtection &) = delete;
    UserDataProtection &operator=(const UserDataProtection &) = delete;

    // Creates the key in the store on first use. False (and *error) when the store is not there.
    // Waits for the store; windows use protectAsync.
    bool protect(const QByteArray &plain, QByteArray *protectedData, QString *error);

    using Sealed = std::function<void(bool ok, const QByteArray &protectedData, const QString &error)>;
    // protect without waiting for the store: done runs at once when the key is already at hand,
    // otherwise once the store has answered (possibly much later, or never), and not at all when
    // the context is gone by then. Calls made while the store is being asked wait for the same answer.
    void protectAsync(const QByteArray &plain, QObject *context, Sealed done);
    // False when the data is not ours, was altered, or the key is missing. Waits for the store;
    // windows use unprotectAsync.
    bool unprotect(const QByteArray &protectedData, QByteArray *plain, QString *error);

    using Opened = std::function<void(bool ok, const QByteArray &plain, const QString &error)>;
    // unprotect without waiting for the store, answered as protectAsync is. A key missing from the
    // store is not created for it.
    void unprotectAsync(const QByteArray &protectedData, QObject *context, Opened done);

private:
    // A call waiting for the key: data is what it seals or opens, wiped once it has run.
    struct Waiting
    {
        bool createsKey = false;
        QByteArray data;
        QPointer<QObject> context;
        std::function<void(bool keyReady, const QByteArray &data, const QString &error)> run;
    };

    bool usable() const;
    bool loadKey(bool create, QString *error);
    QByteArray seal(const QByteArray &plain) const;
    bool open(const QByteArray &protectedData, QByteArray *plain, QString *error) const;
    void askForKey(Waiting waiting);
    void onKeyRead(int status, const QByteArray &key, const QString &error);
    void finishWaiting(bool ok, const QString &error);
    void finish(std::vector<Waiting> &waiting, bool keyReady, const QString &error);

    std::shared_ptr<SecretKeyStore> m_store;
    QString m_keyName;
    QByteArray m_key; // kept for the run once read, wiped at the end
    // Receives the store's answers; goes first at destruction, so no answer reaches a freed object.
    std::unique_ptr<QObject> m_answers;
    bool m_asking = false;
    std::vector<Waiting> m_waiting;
};
