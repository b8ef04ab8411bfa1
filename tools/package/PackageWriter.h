#pragma once

#include <QString>

// Writes the update package of one version folder: "tarvo-<version>.zip" holding the folder's
// content at its top level (Unix mode bits kept, links refused), and "tarvo-<version>.zip.sig".
class PackageWriter
{
public:
    // The secret key file holds the 64-byte Ed25519 secret key in Base64.
    static bool writeKeyPair(const QString &secretKeyFile, QString *publicKeyBase64, QString *error);
    static bool writePackage(const QString &secretKeyFile, const QString &version, const QString &folder,
                             const QString &outDir, QString *packagePath, QString *error);
};
