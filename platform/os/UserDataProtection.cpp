#include "UserDataProtection.h"

#include "SecretKeyStore.h"

#include <sodium.h>

namespace {
const QByteArray kMagic = QByteArrayLiteral("TVP1");
}

UserDataProtection::UserDataProtection(std::shared_ptr<SecretKeyStore> store, const QString &keyName)
    : m_store(std::move(store))
    , m_keyName(keyName)
{
    if (sodium_init() < 0)
        m_store.reset(); // no working random source: refuse to protect anything
}

UserDataProtection::~UserDataProtection()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
}

bool UserDataProtection::loadKey(bool create, QString *error)
{
    if (m_key.size() == int(crypto_secretbox_KEYBYTES))
        return true;
    if (!m_store) {
        if (error)
            *error = QStringLiteral("no secret store");
        return false;
    }
    QByteArray key;
    QString storeError;
    SecretKeyStore::Status status = m_store->readKey(m_keyName, &key, &storeError);
    if (status == SecretKeyStore::Status::Ok && key.size() == int(crypto_secretbox_KEYBYTES)) {
        m_key = key;
        return true;
    }
    if (status == SecretKeyStore::Status::Ok) {
        // A key of the wrong size is not ours to overwrite: it might protect data we cannot see.
        if (error)
            *error = QStringLiteral("stored key has an unexpected size");
        return false;
    }
    if (status == SecretKeyStore::Status::Unavailable || !create) {
        if (error)
            *error = status == SecretKeyStore::Status::NotFound ? QStringLiteral("no key in the secret store")
                                                                : storeError;
        return false;
    }
    key.resize(int(crypto_secretbox_KEYBYTES));
    randombytes_buf(key.data(), size_t(key.size()));
    status = m_store->writeKey(m_keyName, key, &storeError);
    if (status != SecretKeyStore::Status::Ok) {
        sodium_memzero(key.data(), size_t(key.size()));
        if (error)
            *error = storeError;
        return false;
    }
    m_key = key;
    return true;
}

bool UserDataProtection::protect(const QByteArray &plain, QByteArray *protectedData, QString *error)
{
    if (!loadKey(true, error))
        return false;
    QByteArray out(kMagic.size() + int(crypto_secretbox_NONCEBYTES) + int(crypto_secretbox_MACBYTES) + plain.size(),
                   Qt::Uninitialized);
    memcpy(out.data(), kMagic.constData(), size_t(kMagic.size()));
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + kMagic.size());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    crypto_secretbox_easy(cipher, reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    *protectedData = out;
    return true;
}

bool UserDataProtection::unprotect(const QByteArray &protectedData, QByteArray *plain, QString *error)
{
    const int header = kMagic.size() + int(crypto_secretbox_NONCEBYTES);
    if (!protectedData.startsWith(kMagic) || protectedData.size() < header + int(crypto_secretbox_MACBYTES)) {
        if (error)
            *error = QStringLiteral("not protected data");
        return false;
    }
    if (!loadKey(false, error))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(protectedData.constData() + kMagic.size());
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    const auto cipherSize = static_cast<unsigned long long>(protectedData.size() - header);
    QByteArray out(int(cipherSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()), cipher, cipherSize, nonce,
                                   reinterpret_cast<const unsigned char *>(m_key.constData()))
        != 0) {
        if (error)
            *error = QStringLiteral("protected data does not match the key");
        return false;
    }
    *plain = out;
    return true;
}
