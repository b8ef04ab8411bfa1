#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Publisher signatures of update packages: Ed25519 over the line "tarvo-update <version>\n"
// followed by the package bytes, so a signature holds only for the version it was made for.
// The signature is a detached 64-byte file.
class PackageSignature
{
public:
    PackageSignature() = delete;

    static constexpr int kSignatureBytes = 64;
    static constexpr int kPublicKeyBytes = 32;
    static constexpr int kSecretKeyBytes = 64;

    // The text signed before the package bytes.
    static QByteArray versionLine(const QString &version);

    // Comma-separated Base64 public keys; malformed entries are left out.
    static QList<QByteArray> parsePublicKeys(const QString &keys);

    enum class Result {
        Valid,
        NoKeys,           // no publisher is accepted
        BadSignature,     // not 64 bytes
        Unreadable,       // the package cannot be read
        NotSigned,        // no accepted publisher signed this version of these bytes
    };
    // Streams the file, so packages of any size cost a fixed amount of memory.
    static Result verifyFile(const QString &packagePath, const QByteArray &signature, const QString &version,
                             const QList<QByteArray> &publicKeys);

    // For the packaging tool and tests.
    static bool generateKeyPair(QByteArray *publicKey, QByteArray *secretKey);
    static QByteArray signFile(const QString &packagePath, const QString &version, const QByteArray &secretKey);
};
