#include "QtSingleApplication.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One message per connection: a 4-byte big-endian length, the UTF-8 text; the receiver answers
// with one acknowledgement byte once it has the whole text.
constexpr quint32 kMaxMessageBytes = 1024 * 1024;
constexpr char kAck = '\x06';
// A client that connects but does not finish its message within this time is dropped.
constexpr int kClientTimeoutMs = 10000;
// Pause between connection attempts while the running instance is not listening yet.
constexpr int kRetryPauseMs = 50;

QString runtimeFolder()
{
    // Uses XDG_RUNTIME_DIR when it is a private folder of this user, else a private fallback.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString baseName(const QString &appId)
{
    QString readable;
    for (const QChar c : appId) {
        if (readable.size() >= 24)
            break;
        if (c.isLetterOrNumber() && c.unicode() < 128)
            readable += c;
        else if (!readable.isEmpty() && !readable.endsWith(QLatin1Char('-')))
            readable += QLatin1Char('-');
    }
    const QByteArray hash = QCryptographicHash::hash(appId.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("qtsingleapp-") + readable + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString pathIn(const QString &appId, const QString &suffix)
{
    const QString dir = runtimeFolder();
    if (dir.isEmpty())
        return QString();
    return QDir(dir).filePath(baseName(appId) + suffix);
}

enum class LockResult { Taken, HeldByOther, Failed };

// Takes the lock of the file at path (creating the file if need be). On Taken, *fd is the open
// file that holds it; on Failed, *error says why.
LockResult takeLock(const QByteArray &path, int *fd, QString *error)
{
    // A clean exit removes the file while holding its lock, so the file opened here may be gone
    // from the folder by the time its lock is ours: then try again with the file now there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return LockResult::Failed;
        }
        int locked;
        do {
            locked = ::flock(file, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int lockError = errno;
            ::close(file);
            if (lockError == EWOULDBLOCK)
                return LockResult::HeldByOther;
            *error = QString::fromLocal8Bit(std::strerror(lockError));
            return LockResult::Failed;
        }
        struct stat opened{}, named{};
        if (::fstat(file, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino) {
            // For whoever looks: the process that holds it. Nothing relies on it, so no sync.
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(file, 0) == 0) {
                [[maybe_unused]] const ssize_t written = ::write(file, pid.constData(), size_t(pid.size()));
            }
            *fd = file;
            return LockResult::Taken;
        }
        ::close(file);
    }
    *error = QStringLiteral("the lock file keeps being replaced");
    return LockResult::Failed;
}

bool peerIsSameUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == geteuid();
}

} // namespace

QtSingleApplication::QtSingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_id(appId)
{
    init();
}

QtSingleApplication::QtSingleApplication(int &argc, char **argv, bool guiEnabled)
    : QApplication(argc, argv)
{
    Q_UNUSED(guiEnabled)
    m_id = QCoreApplication::applicationFilePath();
    init();
}

QtSingleApplication::~QtSingleApplication()
{
    // Stop listening before the lock goes, so a new instance never finds our socket in its way.
    delete m_server;
    m_server = nullptr;
    if (m_lockFd >= 0) {
        // Removed while still locked: whoever opened it meanwhile sees it gone and tries anew.
        ::unlink(QFile::encodeName(lockPath(m_id)).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

QString QtSingleApplication::serverPath(const QString &appId)
{
    return pathIn(appId, QStringLiteral(".socket"));
}

QString QtSingleApplication::lockPath(const QString &appId)
{
    return pathIn(appId, QStringLiteral(".lock"));
}

QString QtSingleApplication::id() const
{
    return m_id;
}

bool QtSingleApplication::isRunning() const
{
    return m_running;
}

void QtSingleApplication::init()
{
    const QString lockFile = lockPath(m_id);
    if (lockFile.isEmpty()) {
        qWarning("QtSingleApplication: no runtime folder; running without the single-instance guard");
        return;
    }

    QString error;
    switch (takeLock(QFile::encodeName(lockFile), &m_lockFd, &error)) {
    case LockResult::Taken:
        break;
    case LockResult::HeldByOther:
        m_running = true;
        return;
    case LockResult::Failed:
        // Better two instances than none at all.
        qWarning("QtSingleApplication: cannot lock %s (%s); running without the single-instance guard",
                 qUtf8Printable(lockFile), qUtf8Printable(error));
        return;
    }

    // We hold the lock, so a socket file left here belongs to a run that died.
    const QString socketPath = serverPath(m_id);
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        qWarning("QtSingleApplication: cannot listen on %s: %s", qUtf8Printable(socketPath),
                 qUtf8Printable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtSingleApplication::onNewConnection);
}

void QtSingleApplication::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readClient(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kClientTimeoutMs, socket, [socket]() {
            socket->abort();
            socket->deleteLater();
        });
        readClient(socket);
    }
}

void QtSingleApplication::readClient(QLocalSocket *socket)
{
    if (socket->property("qtsingleapp_done").toBool() || socket->bytesAvailable() < 4)
        return;
    uchar header[4];
    socket->peek(reinterpret_cast<char *>(header), 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > kMaxMessageBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (quint64(socket->bytesAvailable()) < 4 + quint64(size))
        return;
    socket->read(4);
    const QString message = QString::fromUtf8(socket->read(size));
    socket->setProperty("qtsingleapp_done", true);
    // Acknowledge first: the sender does not wait for whatever the receivers do.
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(message);
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!m_running)
        return false;
    const QByteArray text = message.toUtf8();
    if (quint32(text.size()) > kMaxMessageBytes)
        return false;
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    frame += text;

    const QString path = serverPath(m_id);
    QElapsedTimer clock;
    clock.start();
    auto remaining = [&]() { return int(qMax<qint64>(0, timeout - clock.elapsed())); };
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(remaining())) {
            // Connected: from here one try only, the message may already have arrived.
            socket.write(frame);
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(remaining()))
                    return false;
            }
            while (socket.bytesAvailable() < 1) {
                if (remaining() == 0 || !socket.waitForReadyRead(remaining()))
                    return false;
            }
            char ack = 0;
            return socket.read(&ack, 1) == 1 && ack == kAck;
        }
        // The running instance may not be listening yet; try again until the time is up.
        if (remaining() == 0)
            return false;
        QThread::msleep(ulong(qMin(kRetryPauseMs, remaining())));
    }
}
