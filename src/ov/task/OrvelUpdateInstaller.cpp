/*
 * Turns a downloaded package into a version folder: precheck, signature check, unpacking, then a
 * test that the program is there, each step ending the install with its own result on failure.
 * install does this on whatever thread calls it and touches no object state. start runs it on a
 * worker and posts the result back to the object's thread, where the worker is joined and deleted;
 * a non-null m_thread marks an install in progress.
 */
#include "task/OrvelUpdateInstaller.h"

#include "task/OrvelUnzipThread.h"

#include "LaunchConfig.h"
#include "PackageSignature.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
// A signature file is 64 bytes; reading more would only serve a hostile server.
constexpr qint64 kMaxSignatureFile = 1024;

void removeFiles(const QString &packagePath, const QString &signaturePath)
{
    QFile::remove(packagePath);
    QFile::remove(signaturePath);
}
} // namespace

OrvelUpdateInstaller::Layout OrvelUpdateInstaller::layoutOf(const QString &programDir)
{
    // For "/opt/app/1.2.3" the running version is "1.2.3" and the launcher folder "/opt/app";
    // launcherDir stays empty, meaning not installed, unless each test below passes.
    Layout layout;
    QDir dir(programDir);
    layout.runningVersion = dir.dirName();
    if (!dir.cdUp())
        return layout;
    const QFileInfo launcher(dir.filePath(QStringLiteral("wendro")));
    const QFileInfo folder(dir.absolutePath());
    if (launcher.isFile() && launcher.isExecutable() && folder.isWritable())
        layout.launcherDir = dir.absolutePath();
    return layout;
}

OrvelUpdateInstaller::Layout OrvelUpdateInstaller::currentLayout()
{
    return layoutOf(QCoreApplication::applicationDirPath());
}

// The running version is refused because install deletes the folder of the given version before
// unpacking.
OrvelUpdateInstaller::Result OrvelUpdateInstaller::precheck(const Layout &layout, const QString &version)
{
    // The version becomes a folder name: the launcher's own rule decides what may be one.
    if (version.isEmpty() || !LaunchConfig::isUsableVersionName(version.toStdString())
        || version == layout.runningVersion)
        return Result::BadVersion;
    if (!layout.isInstalled())
        return Result::NotInstalledLayout;
    return Result::Installed;
}

OrvelUpdateInstaller::OrvelUpdateInstaller(QObject *parent)
    : QObject(parent)
{
}

OrvelUpdateInstaller::~OrvelUpdateInstaller()
{
    // While this waits the object still exists, so the worker can post its result; Qt drops the
    // posted call when the object is destroyed.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

OrvelUpdateInstaller::Result OrvelUpdateInstaller::install(const Layout &layout, const QString &version,
                                                           const QString &packagePath, const QString &signaturePath,
                                                           const QList<QByteArray> &publicKeys)
{
    const Result pre = precheck(layout, version);
    if (pre != Result::Installed) {
        removeFiles(packagePath, signaturePath);
        return pre;
    }
    if (publicKeys.isEmpty()) {
        removeFiles(packagePath, signaturePath);
        return Result::NoPublisher;
    }
    QFile sigFile(signaturePath);
    QByteArray signature;
    if (sigFile.open(QIODevice::ReadOnly) && sigFile.size() <= kMaxSignatureFile)
        signature = sigFile.readAll();
    sigFile.close();
    if (PackageSignature::verifyFile(packagePath, signature, version, publicKeys) != PackageSignature::Result::Valid) {
        removeFiles(packagePath, signaturePath);
        return Result::NotVerified;
    }

    // A folder left by an earlier attempt is replaced whole, never merged into.
    const QString target = QDir(layout.launcherDir).filePath(version);
    // precheck has ruled out the running version's folder. With the old folder gone,
    // extractArchive can rename the finished one into place in one step.
    QDir(target).removeRecursively();
    QString error;
    const bool unpacked = OrvelUnzipThread::extractArchive(packagePath, target, &error);
    removeFiles(packagePath, signaturePath);
    if (!unpacked) {
        qWarning() << "update package not unpacked:" << error;
        QDir(target).removeRecursively();
        return Result::UnpackFailed;
    }
    const QFileInfo program(QDir(target).filePath(QStringLiteral("tarvo")));
    // isFile follows links, so links are ruled out separately; the executable bit comes from the
    // mode stored in the archive.
    if (!program.isFile() || program.isSymLink() || !program.isExecutable()) {
        QDir(target).removeRecursively();
        return Result::NoProgram;
    }
    return Result::Installed;
}

void OrvelUpdateInstaller::start(const Layout &layout, const QString &version, const QString &packagePath,
                                 const QString &signaturePath, const QList<QByteArray> &publicKeys)
{
    if (m_thread)
        return;
    QPointer<OrvelUpdateInstaller> self(this);
    // Captures copies of the arguments, so the caller's may go away while the worker runs.
    m_thread = QThread::create([=] {
        const Result result = install(layout, version, packagePath, signaturePath, publicKeys);
        QMetaObject::invokeMethod(
            self.data(),
            [self, result, version] {
                if (!self)
                    return;
                // Runs on the object's thread. m_thread is cleared before the signal, so a slot
                // may call start again at once; the wait covers a worker still returning from its
                // post.
                if (self->m_thread) {
                    self->m_thread->wait();
                    delete self->m_thread;
                    self->m_thread = nullptr;
                }
                emit self->finished(result, version);
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}
