#pragma once

#include <QByteArray>
#include <QString>

// Small helpers shared by all test executables.
namespace TestSupport {

// The project's source and build folders (for sample data and built tools).
QString sourceDir();
QString binaryDir();

// The per-test temporary folder made by run_isolated.sh (falls back to the system temp folder).
QString testTmpDir();

// Writes the bytes to the file (its folder is made when missing); the path, or empty on failure.
QString writeFile(const QString &path, const QByteArray &data);

} // namespace TestSupport
