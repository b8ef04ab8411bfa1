/*
 * Seals and opens small byte strings with one symmetric key, read from a secret store when first
 * needed and then kept in m_key. The blocking calls go through loadKey and then seal or open. The
 * asynchronous ones answer at once when the key is at hand; otherwise they queue in m_waiting
 * while a single store request runs, and onKeyRead settles the queue. A new key reaches m_key once
 * the store has confirmed the write.
 */
#include "UserDataProtection.h"

#include "SecretKeyStore.h"
#include "SodiumLibrary.h"

#include <QObject>

#include <cstring>

namespace {
const QByteArray kMagic = QByteArrayLiteral("TVP1");

// Keys and plain texts are wiped where they are let go.
void wipe(QByteArray &data)
{
    if (!data.isEmpty())
        explicit_bzero(data.data(), size_t(data.size()));
}

// The shortest accepted form is 4 + 24 + 16 = 44 bytes, an empty plain text sealed. open() relies
// on this check for its offsets.
bool isProtectedForm(const QByteArray &data)
{
    return data.startsWith(kMagic)
        && data.size() >= kMagic.size() + int(crypto_secretbox_NONCEBYTES) + int(crypto_secretbox_MACBYTES);
}
} // namespace

UserDataProtection::UserDataProtection(std::shared_ptr<SecretKeyStore> store, const QString &keyName)
    : m_store(std::move(store))
    , m_keyName(keyName)
    , m_answers(std::make_unique<QObject>())
{
}

bool UserDataProtection::usable() const
{
    // Without libsodium (or a working random source) nothing is protected, as without a store.
    return m_store && SodiumLibrary::get();
}

UserDataProtection::~UserDataProtection()
{
    m_answers.reset();
    // Calls still waiting are dropped here: their callbacks never run.
    for (Waiting &waiting : m_waiting)
        wipe(waiting.data);
    wipe(m_key);
}

// Blocking path to m_key: the cached key, then the store, then, with create set, a fresh key. On
// true, m_key holds a full key, which seal() and open() rely on.
bool UserDataProtection::loadKey(bool create, QString *error)
{
    if (m_key.size() == int(crypto_secretbox_KEYBYTES))
        return true;
    if (!usable()) {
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
    // Unavailable never leads to a new key, even with create set: the store may hold one that
    // cannot be read just now, and replacing it would make older data unreadable.
    if (status == SecretKeyStore::Status::Unavailable || !create) {
        if (error)
            *error = status == SecretKeyStore::Status::NotFound ? QStringLiteral("no key in the secret store")
                                                                : storeError;
        return false;
    }
    key.resize(int(crypto_secretbox_KEYBYTES));
    SodiumLibrary::get()->randombytes_buf(key.data(), size_t(key.size()));
    // Written before it is used: data sealed under a key the store refused could not be opened in
    // a later run.
    status = m_store->writeKey(m_keyName, key, &storeError);
    if (status != SecretKeyStore::Status::Ok) {
        wipe(key);
        if (error)
            *error = storeError;
        return false;
    }
    m_key = key;
    return true;
}

// Needs m_key filled by the caller. The result is magic, nonce, tag and ciphertext in one buffer,
// so 10 plain bytes give 4 + 24 + 16 + 10 = 54.
QByteArray UserDataProtection::seal(const QByteArray &plain) const
{
    QByteArray out(kMagic.size() + int(crypto_secretbox_NONCEBYTES) + int(crypto_secretbox_MACBYTES) + plain.size(),
                   Qt::Uninitialized);
    memcpy(out.data(), kMagic.constData(), size_t(kMagic.size()));
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + kMagic.size());
    const SodiumLibrary *sodium = SodiumLibrary::get(); // loaded: the key was made or read with it
    // A fresh nonce for each call, because the key stays the same and a nonce repeated under it
    // would break the encryption.
    sodium->randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    sodium->crypto_secretbox_easy(cipher, reinterpret_cast<const unsigned char *>(plain.constData()),
                                  static_cast<unsigned long long>(plain.size()), nonce,
                                  reinterpret_cast<const unsigned char *>(m_key.constData()));
    return out;
}

bool UserDataProtection::protect(const QByteArray &plain, QByteArray *protectedData, QString *error)
{
    if (!loadKey(true, error))
        return false;
    *protectedData = seal(plain);
    return true;
}

// With the key at hand, or no usable store, done runs before this returns and context is not
// looked at, so a caller must be ready for the answer inside its own call.
void UserDataProtection::protectAsync(const QByteArray &plain, QObject *context, Sealed done)
{
    if (m_key.size() == int(crypto_secretbox_KEYBYTES)) {
        done(true, seal(plain), QString());
        return;
    }
    if (!usable()) {
        done(false, QByteArray(), QStringLiteral("no secret store"));
        return;
    }
    askForKey({true, plain, QPointer<QObject>(context),
               [this, done = std::move(done)](bool keyReady, const QByteArray &data, const QString &error) {
                   if (keyReady)
                       done(true, seal(data), QString());
                   else
                       done(false, QByteArray(), error);
               }});
}

void UserDataProtection::unprotectAsync(const QByteArray &protectedData, QObject *context, Opened done)
{
    // Answered at once when no store needs asking.
    if (!isProtectedForm(protectedData) || m_key.size() == int(crypto_secretbox_KEYBYTES) || !usable()) {
        QByteArray plain;
        QString error;
        // No store read happens on this path: unprotect() fails on the form, finds the key in
        // m_key, or stops at usable() before readKey.
        const bool ok = unprotect(protectedData, &plain, &error);
        done(ok, plain, error);
        wipe(plain);
        return;
    }
    askForKey({false, protectedData, QPointer<QObject>(context),
               [this, done = std::move(done)](bool keyReady, const QByteArray &data, const QString &error) {
                   if (!keyReady) {
                       done(false, QByteArray(), error);
                       return;
                   }
                   QByteArray plain;
                   QString why;
                   const bool ok = open(data, &plain, &why);
                   done(ok, plain, why);
                   wipe(plain);
               }});
}

void UserDataProtection::askForKey(Waiting waiting)
{
    m_waiting.push_back(std::move(waiting));
    // One question at a time: two key creations at once would leave data sealed under a lost key.
    if (m_asking)
        return;
    m_asking = true;
    m_store->readKeyAsync(m_keyName, m_answers.get(), [this](SecretKeyStore::Status status, const QByteArray &key,
                                                             const QString &error) {
        onKeyRead(int(status), key, error);
    });
}

void UserDataProtection::onKeyRead(int statusValue, const QByteArray &key, const QString &error)
{
    // The status travels as an int because the header just forward-declares SecretKeyStore and so
    // cannot name its nested enum.
    const auto status = SecretKeyStore::Status(statusValue);
    if (status == SecretKeyStore::Status::Ok && key.size() == int(crypto_secretbox_KEYBYTES)) {
        m_key = key;
        finishWaiting(true, QString());
        return;
    }
    if (status == SecretKeyStore::Status::Ok) {
        finishWaiting(false, QStringLiteral("stored key has an unexpected size"));
        return;
    }
    if (status == SecretKeyStore::Status::Unavailable) {
        finishWaiting(false, error);
        return;
    }
    // No key yet: what waits to be opened cannot be, whatever key comes next; only sealing makes one.
    std::vector<Waiting> sealing;
    std::vector<Waiting> opening;
    // With seal A, open B and seal C queued, B fails now while A and C go back to m_waiting for
    // the new key. m_asking stays true meanwhile, so a call queued from B's callback does not
    // start a second read.
    for (Waiting &entry : m_waiting)
        (entry.createsKey ? sealing : opening).push_back(std::move(entry));
    m_waiting.swap(sealing);
    finish(opening, false, QStringLiteral("no key in the secret store"));
    if (m_waiting.empty()) {
        m_asking = false;
        return;
    }
    QByteArray fresh(int(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    SodiumLibrary::get()->randombytes_buf(fresh.data(), size_t(fresh.size()));
    m_store->writeKeyAsync(m_keyName, fresh, m_answers.get(),
                           [this, fresh](SecretKeyStore::Status written, const QByteArray &, const QString &why) mutable {
                               if (written == SecretKeyStore::Status::Ok)
                                   m_key = fresh;
                               // m_key shares this buffer after the assignment, but data() in
                               // wipe() detaches first, so m_key keeps its bytes.
                               wipe(fresh);
                               finishWaiting(written == SecretKeyStore::Status::Ok, why);
                           });
}

void UserDataProtection::finishWaiting(bool ok, const QString &error)
{
    // The flag is cleared and the queue taken before callbacks run: one that has to ask again then
    // starts a new request and does not grow the vector being walked.
    m_asking = false;
    std::vector<Waiting> waiting;
    waiting.swap(m_waiting);
    finish(waiting, ok, error);
}

void UserDataProtection::finish(std::vector<Waiting> &waiting, bool keyReady, const QString &error)
{
    for (Waiting &entry : waiting) {
        // A null or destroyed context skips the callback, but the entry is wiped all the same.
        if (entry.context)
            entry.run(keyReady, entry.data, error);
        wipe(entry.data);
    }
}

bool UserDataProtection::unprotect(const QByteArray &protectedData, QByteArray *plain, QString *error)
{
    if (!isProtectedForm(protectedData)) {
        if (error)
            *error = QStringLiteral("not protected data");
        return false;
    }
    if (!loadKey(false, error))
        return false;
    return open(protectedData, plain, error);
}

bool UserDataProtection::open(const QByteArray &protectedData, QByteArray *plain, QString *error) const
{
    if (!isProtectedForm(protectedData)) {
        if (error)
            *error = QStringLiteral("not protected data");
        return false;
    }
    const int header = kMagic.size() + int(crypto_secretbox_NONCEBYTES);
    const auto *nonce = reinterpret_cast<const unsigned char *>(protectedData.constData() + kMagic.size());
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    const auto cipherSize = static_cast<unsigned long long>(protectedData.size() - header);
    // The form check guarantees at least 16 bytes of cipher, so this cannot go negative: 54 bytes
    // in give a cipherSize of 26 and 10 plain bytes out.
    QByteArray out(int(cipherSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (SodiumLibrary::get()->crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()), cipher,
                                                         cipherSize, nonce,
                                                         reinterpret_cast<const unsigned char *>(m_key.constData()))
        != 0) {
        // A wrong key and altered data both fail the tag check and cannot be told apart. *plain is
        // left untouched.
        if (error)
            *error = QStringLiteral("protected data does not match the key");
        return false;
    }
    *plain = out;
    return true;
}
