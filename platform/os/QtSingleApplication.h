#pragma once

#include <QApplication>
#include <QString>

class QLocalServer;
class QLocalSocket;

// A QApplication that knows whether another instance of the same application runs for the same
// user, and passes text messages to it.
//
// The first instance holds a lock file and listens on a local socket, both in the user's runtime
// folder (XDG_RUNTIME_DIR) and open to that user only. The lock is the kernel's lock on the open
// file (flock), which ends with the process however it ends: a lock file left behind by a run
// that crashed counts as free, so it never keeps later starts from running, and taking the lock
// writes nothing that must reach the disk first.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    // The application id names the lock and the socket; instances with the same id see each other.
    QtSingleApplication(const QString &appId, int &argc, char **argv);
    // Id taken from the program's file path. guiEnabled is kept for source compatibility: the
    // object is always a widget application.
    QtSingleApplication(int &argc, char **argv, bool guiEnabled = true);
    ~QtSingleApplication() override;

    QString id() const;

    // True when another instance with the same id was running when this one was created.
    bool isRunning() const;

    // Sends the text to the running instance and waits up to timeout ms for it to be taken.
    // Returns false when no other instance runs or the text could not be delivered in time.
    bool sendMessage(const QString &message, int timeout = 5000);

    // Where the lock file and the socket of an id live (for diagnostics and tests).
    static QString serverPath(const QString &appId);
    static QString lockPath(const QString &appId);

signals:
    void messageReceived(const QString &message);

private:
    void init();
    void onNewConnection();
    void readClient(QLocalSocket *socket);

    QString m_id;
    bool m_running = false;
    // The open lock file while this instance holds the lock, else -1.
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
};
