// tarvo-package keygen <secret-key-file>
//     Makes a publisher key pair: the secret key goes to the file (mode 0600), the public key
//     (Base64, for "[update] public_key=" of the deployment file) to standard output.
// tarvo-package pack <secret-key-file> <version> <version-folder> <out-dir>
//     Writes <out-dir>/tarvo-<version>.zip and its signature tarvo-<version>.zip.sig.
#include "PackageWriter.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) {
        QString pub;
        if (!PackageWriter::writeKeyPair(args[1], &pub, &error)) {
            err << "tarvo-package: " << error << "\n";
            return 1;
        }
        out << pub << "\n";
        return 0;
    }
    if (args.size() == 5 && args[0] == QLatin1String("pack")) {
        QString path;
        if (!PackageWriter::writePackage(args[1], args[2], args[3], args[4], &path, &error)) {
            err << "tarvo-package: " << error << "\n";
            return 1;
        }
        out << path << "\n";
        return 0;
    }
    err << "usage: tarvo-package keygen <secret-key-file>\n"
           "       tarvo-package pack <secret-key-file> <version> <version-folder> <out-dir>\n";
    return 2;
}
