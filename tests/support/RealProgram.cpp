/*
 * Runs one of the build's executables against an X display and shuts it down again. The caller
 * builds the environment first, passes it to start with a QProcess it owns, and later hands the
 * same process to stop.
 */
#include "RealProgram.h"

#include "TestSupport.h"

namespace RealProgram {

QProcessEnvironment environment(const QString &deployFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_DEPLOY_CONFIG"), deployFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + TestSupport::testTmpDir() + QStringLiteral("/no-bus"));
    return env;
}

bool start(QProcess &process, const QString &name, const QProcessEnvironment &env)
{
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(TestSupport::binaryDir() + QStringLiteral("/bin/") + name, QStringList());
    return process.waitForStarted(10000);
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A stuck program can hold the caller for about 15 s: 10 to end by itself, 5 more after the
    // kill.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace RealProgram
