#include "TestSupport.h"

#include <QDir>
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

} // namespace TestSupport
