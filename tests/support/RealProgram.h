#pragma once

#include <QProcess>
#include <QString>

// A real program of this build (bin/<name>) run by a test under its X server.
namespace RealProgram {

// The test's environment for the program: the deploy file that points it at the stand-in, the X
// platform, and a session bus that does not exist (no secret store: the program goes on and simply
// does not remember the password).
QProcessEnvironment environment(const QString &deployFile);

// Starts bin/<name> with the environment, its errors on the test's own; false when it did not start.
bool start(QProcess &process, const QString &name, const QProcessEnvironment &env);

// Ends the program: terminated, killed when it does not end.
void stop(QProcess &process);

} // namespace RealProgram
