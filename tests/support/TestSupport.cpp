/*
 * Gives tests their folders, two fixed at build time and one read from the environment on each
 * call, and writes whole files.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace TestSupport {

QString sourceDir()
{
    return QStringLiteral(TARVO_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(TARVO_BINARY_DIR);
}

QString testTmpDir()
{
    const QString dir = qEnvironmentVariable("TARVO_TEST_TMP");
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString writeFile(const QString &path, const QByteArray &data)
{
    // A folder that cannot be made shows up as a failing open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

} // namespace TestSupport

