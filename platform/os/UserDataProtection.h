#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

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
    bool protect(const QByteArray &plain, QByteArray *protectedData, QString *error);
    // False when the data is not ours, was altered, or the key is missing.
    bool unprotect(const QByteArray &protectedData, QByteArray *plain, QString *error);

private:
    bool loadKey(bool create, QString *error);

    std::shared_ptr<SecretKeyStore> m_store;
    QString m_keyName;
    QByteArray m_key; // kept for the run once read, wiped at the end
};
