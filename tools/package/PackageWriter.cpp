/*
 * Makes publisher key pairs and turns a folder into a signed zip. Packing reads and checks the
 * secret key first, so a bad key ends the run before an existing package is touched. Then the
 * folder is walked, sorted and written entry by entry, the zip is closed, and only the finished
 * file is signed. A false return comes with an error text, and the package path is set only once
 * both zip and signature are written.
 */
#include "PackageWriter.h"

#include "PackageSignature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <sys/stat.h>

bool PackageWriter::writeKeyPair(const QString &secretKeyFile, QString *publicKeyBase64, QString *error)
{
    QByteArray pub, sec;
    if (!PackageSignature::generateKeyPair(&pub, &sec)) {
        *error = QStringLiteral("key generation failed");
        return false;
    }
    // Created private from the start, so the secret never sits in a readable file.
    const mode_t old = umask(077);
    QSaveFile file(secretKeyFile);
    const bool opened = file.open(QIODevice::WriteOnly);
    // The mask belongs to the whole process, so it is put back before any return can skip it.
    umask(old);
    if (!opened || file.write(sec.toBase64() + "\n") < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write ") + secretKeyFile;
        return false;
    }
    QFile::setPermissions(secretKeyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    *publicKeyBase64 = QString::fromLatin1(pub.toBase64());
    return true;
}

static bool readSecretKey(const QString &path, QByteArray *key, QString *error)
{
    QFile file(path);
    // A key of 64 bytes takes 88 Base64 characters and a newline, so the cap leaves ample room
    // while a large file chosen by mistake is not read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    *key = QByteArray::fromBase64(file.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Strict decoding gives an empty array on a stray character, so this one length check refuses
    // damaged text as well as short or long keys.
    if (key->size() != PackageSignature::kSecretKeyBytes) {
        *error = QStringLiteral("not a secret key: ") + path;
        return false;
    }
    return true;
}

bool PackageWriter::writePackage(const QString &secretKeyFile, const QString &version, const QString &folder,
                                 const QString &outDir, QString *packagePath, QString *error)
{
    QByteArray secret;
    if (!readSecretKey(secretKeyFile, &secret, error))
        return false;
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists()) {
        *error = QStringLiteral("no such folder: ") + folder;
        return false;
    }
    QDir().mkpath(outDir);
    const QString zipPath = QDir(outDir).filePath(QStringLiteral("tarvo-%1.zip").arg(version));
    QFile::remove(zipPath);
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = QStringLiteral("cannot create ") + zipPath;
        return false;
    }
    QDirIterator it(root.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries << it.next();
    // The walk's order depends on the file system; sorting fixes it and puts a folder before its
    // content, as "a" sorts before "a/b".
    entries.sort();
    for (const QString &path : entries) {
        const QFileInfo info(path);
        const QString name = root.relativeFilePath(path);
        // Must come before isDir(), which follows links and would take a link to a folder for the
        // folder itself.
        if (info.isSymLink()) {
            *error = QStringLiteral("links are not packed: ") + name;
            return false;
        }
        const bool isDir = info.isDir();
        QuaZipNewInfo entry(isDir ? name + QLatin1Char('/') : name, path);
        entry.setFilePermissions(path);
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, entry)) {
            *error = QStringLiteral("cannot add ") + name;
            return false;
        }
        if (!isDir) {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("cannot read ") + path;
                return false;
            }
            while (!in.atEnd()) {
                // Reads at most 1 MiB at a time, so a 2.5 MiB file takes three rounds. An empty
                // chunk before the end means a failed read and would otherwise loop forever.
                const QByteArray chunk = in.read(1 << 20);
                if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                    *error = QStringLiteral("cannot pack ") + name;
                    return false;
                }
            }
        }
        out.close();
    }
    // Closing writes the zip's central directory, so the signature can only be made after it.
    zip.close();
    if (zip.getZipError() != 0) {
        *error = QStringLiteral("zip error %1").arg(zip.getZipError());
        return false;
    }
    const QByteArray signature = PackageSignature::signFile(zipPath, version, secret);
    QSaveFile sig(zipPath + QStringLiteral(".sig"));
    if (signature.isEmpty() || !sig.open(QIODevice::WriteOnly) || sig.write(signature) != signature.size()
        || !sig.commit()) {
        *error = QStringLiteral("cannot sign ") + zipPath;
        return false;
    }
    *packagePath = zipPath;
    return true;
}
