#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

// Installs a downloaded update package as a version folder beside the running one. On a worker
// thread: the publisher signature is checked first, then the package is unpacked into
// <launcher folder>/<version>, replacing a folder of that name whole, and its program "tarvo" must
// be a regular executable file. Only then does the caller make the version current. A package
// that fails any step leaves nothing behind: its files and the half-made folder are removed.
class OrvelUpdateInstaller : public QObject
{
    Q_OBJECT
public:
    // Where versions live: the launcher's folder holds "wendro", "config/" and one folder per version.
    struct Layout {
        QString launcherDir;    // empty when this run is not from an installed layout
        QString runningVersion; // folder name of the running version
        bool isInstalled() const { return !launcherDir.isEmpty(); }
    };
    // The layout of the running program: its folder's parent when that holds an executable launcher
    // "wendro" and can be written.
    static Layout currentLayout();
    static Layout layoutOf(const QString &programDir);

    enum class Result {
        Installed,
        NotInstalledLayout,
        BadVersion,     // empty, not usable as a folder name, or the running version
        NoPublisher,    // no accepted publisher key in the deployment file
        NotVerified,    // missing or wrong signature: not made by an accepted publisher for this version
        UnpackFailed,
        NoProgram,      // the package holds no executable "tarvo"
    };
    Q_ENUM(Result)

    // The checks that come before anything is fetched.
    static Result precheck(const Layout &layout, const QString &version);

    explicit OrvelUpdateInstaller(QObject *parent = nullptr);
    // Waits for a running install: the worker only touches its own copies and the disk.
    ~OrvelUpdateInstaller() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Starts the install; `finished` follows on this object's thread. Ignored while one runs.
    void start(const Layout &layout, const QString &version, const QString &packagePath,
               const QString &signaturePath, const QList<QByteArray> &publicKeys);

    // The worker's body, on the calling thread.
    static Result install(const Layout &layout, const QString &version, const QString &packagePath,
                          const QString &signaturePath, const QList<QByteArray> &publicKeys);

signals:
    void finished(OrvelUpdateInstaller::Result result, const QString &version);

private:
    QThread *m_thread = nullptr;
};
