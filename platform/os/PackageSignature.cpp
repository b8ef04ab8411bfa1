/*
 * Checks and makes publisher signatures over a version line followed by a package's bytes.
 * verifyFile and signFile both feed their signing state through hashInto, so the two sides cover
 * the same bytes in the same order. Verification starts a new state for each accepted key and
 * stops at the first that matches. The crypto calls come from SodiumLibrary::get(), and its null
 * result makes each operation that needs it fail.
 */
#include "PackageSignature.h"

#include "SodiumLibrary.h"

#include <QFile>

namespace {
constexpr qint64 kChunk = 1 << 20;

// Feeds the version line and the file into the state; false when the file cannot be read whole.
bool hashInto(const SodiumLibrary &sodium, crypto_sign_state *state, const QString &path, const QString &version)
{
    // The version goes in before the file is opened. After a false return the state is only partly
    // fed and must be dropped, as both callers do.
    const QByteArray line = PackageSignature::versionLine(version);
    sodium.crypto_sign_update(state, reinterpret_cast<const unsigned char *>(line.constData()), line.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kChunk);
        if (n < 0)
            return false;
        // A read of zero bytes counts as success only at the end of the file.
        if (n == 0)
            return file.atEnd();
        sodium.crypto_sign_update(state, reinterpret_cast<const unsigned char *>(buffer.constData()),
                                  static_cast<unsigned long long>(n));
    }
}
} // namespace

QByteArray PackageSignature::versionLine(const QString &version)
{
    // The newline marks where the version ends: without it, version "1.4" before a package
    // starting with "0" would give the same bytes as version "1.40" before the rest.
    return "tarvo-update " + version.toUtf8() + "\n";
}

QList<QByteArray> PackageSignature::parsePublicKeys(const QString &keys)
{
    QList<QByteArray> result;
    const QStringList parts = keys.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // A decoding error gives an empty array, which the length check then drops. A 32-byte key
        // is 44 Base64 characters with padding.
        const QByteArray key
            = QByteArray::fromBase64(part.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (key.size() == kPublicKeyBytes)
            result.append(key);
    }
    return result;
}

PackageSignature::Result PackageSignature::verifyFile(const QString &packagePath, const QByteArray &signature,
                                                      const QString &version, const QList<QByteArray> &publicKeys)
{
    if (publicKeys.isEmpty())
        return Result::NoKeys;
    if (signature.size() != kSignatureBytes)
        return Result::BadSignature;
    const SodiumLibrary *sodium = SodiumLibrary::get();
    if (!sodium)
        return Result::NotSigned;
    for (const QByteArray &key : publicKeys) {
        if (key.size() != kPublicKeyBytes)
            continue;
        // Finalizing uses up the state, so each key needs a new one and the package is read again
        // for it.
        crypto_sign_state state;
        sodium->crypto_sign_init(&state);
        if (!hashInto(*sodium, &state, packagePath, version))
            return Result::Unreadable;
        // final_verify takes a non-const pointer to the signature in older libsodium headers.
        QByteArray sig = signature;
        if (sodium->crypto_sign_final_verify(&state, reinterpret_cast<unsigned char *>(sig.data()),
                                             reinterpret_cast<const unsigned char *>(key.constData()))
            == 0)
            return Result::Valid;
    }
    return Result::NotSigned;
}

bool PackageSignature::generateKeyPair(QByteArray *publicKey, QByteArray *secretKey)
{
    const SodiumLibrary *sodium = SodiumLibrary::get();
    if (!sodium)
        return false;
    // libsodium writes fixed lengths through raw pointers, so both arrays must have their full
    // size first.
    publicKey->resize(kPublicKeyBytes);
    secretKey->resize(kSecretKeyBytes);
    return sodium->crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey->data()),
                                       reinterpret_cast<unsigned char *>(secretKey->data()))
        == 0;
}

QByteArray PackageSignature::signFile(const QString &packagePath, const QString &version, const QByteArray &secretKey)
{
    const SodiumLibrary *sodium = SodiumLibrary::get();
    if (!sodium || secretKey.size() != kSecretKeyBytes)
        return {};
    crypto_sign_state state;
    sodium->crypto_sign_init(&state);
    if (!hashInto(*sodium, &state, packagePath, version))
        return {};
    // The length output can be null because a detached Ed25519 signature is always 64 bytes.
    QByteArray sig(kSignatureBytes, Qt::Uninitialized);
    if (sodium->crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                                         reinterpret_cast<const unsigned char *>(secretKey.constData()))
        != 0)
        return {};
    return sig;
}
