#pragma once

#include <QApplication>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// A QApplication that knows whether another instance of the same application runs for the same
// user, and passes text messages to it.
//
// The first instance holds a lock file and listens on a local socket, both in the user's runtime
// folder (XDG_RUNTIME_DIR) and open to that user only. A lock left behind by a process that no
// longer runs counts as free, so a crashed run never keeps later starts from running.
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
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
