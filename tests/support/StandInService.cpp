/*
 * Runs a local HTTP and HTTPS service as a child process and steers it from a test. Starting
 * launches the program and reads its two ports from the line it prints when ready; the base URLs
 * and control calls depend on those ports. Faults, replaced answers, dates, sessions and recorded
 * requests go through one blocking routine, which sends a hand-written HTTP request to the plain
 * port and leaves a text in the shared error string when it fails.
 */
#include "StandInService.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Keeps the order and any repeated names, which a JSON object or a map would lose.
QVector<QPair<QString, QString>> pairs(const QJsonArray& list)
{
    QVector<QPair<QString, QString>> out;
    for (const QJsonValue& item : list)
        out.append({ item.toObject().value("name").toString(), item.toObject().value("value").toString() });
    return out;
}

} // namespace

// The first match wins when a name is repeated. An absent field and one sent empty both come back
// as an empty string; look through form or queryItems to tell them apart.
QString StandInService::Request::field(const QString& name) const
{
    for (const auto& item : form) {
        if (item.first == name)
            return item.second;
    }
    for (const auto& item : queryItems) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}

StandInService::StandInService() = default;

StandInService::~StandInService()
{
    stop();
}

bool StandInService::start(const QString& today, int timeoutMs)
{
    // A second start replaces the running service, so ports and paths from before no longer apply.
    stop();
    const QString program = TestSupport::binaryDir() + "/bin/tarvo-standin";
    if (!QFile::exists(program)) {
        m_error = "stand-in not built: " + program;
        return false;
    }
    // A random suffix gives each start its own folder, so data and certificates of an earlier run
    // are not picked up.
    m_dir = TestSupport::testTmpDir() + "/standin-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QDir().mkpath(m_dir);
    // Port 0 stands for a free port; the numbers in use are known once the ready line has been
    // read.
    QStringList args { "--http-port", "0", "--https-port", "0", "--cert-dir", m_dir + "/certs", "--data-dir",
                       m_dir + "/data", "--exit-with-stdin" };
    if (!today.isEmpty())
        args << "--today" << today;
    m_process = std::make_unique<QProcess>();
    // Errors go to the test's own output, while standard output stays readable here for the ready
    // line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(program, args);
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = "stand-in did not start: " + m_process->errorString();
        m_process.reset();
        return false;
    }
    // Wait for "standin ready http=N https=N" without spinning the event loop.
    QElapsedTimer clock;
    // The clock starts after the launch, which had its own timeoutMs, so the whole call can take
    // up to about twice that.
    clock.start();
    // Output is gathered across reads because the ready line may arrive in pieces.
    QByteArray output;
    static const QRegularExpression ready("standin ready http=(-?\\d+) https=(-?\\d+)");
    while (clock.elapsed() < timeoutMs) {
        if (m_process->state() != QProcess::Running)
            break;
        // Short waits let the loop notice an ended process or the time limit within about 100 ms.
        m_process->waitForReadyRead(100);
        output += m_process->readAllStandardOutput();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_httpPort = match.captured(1).toInt();
            m_httpsPort = match.captured(2).toInt();
            return true;
        }
    }
    // Composed before stop(), which discards the process that the state and exit code are read
    // from.
    m_error = m_process->state() == QProcess::Running
        ? QString("stand-in not ready within %1 ms").arg(timeoutMs)
        : QString("stand-in ended before it was ready (exit code %1)").arg(m_process->exitCode());
    stop();
    return false;
}

// Does nothing when no process is held, so start() and the destructor can call it freely. A
// service that won't end costs up to 7 s: 5 after the terminate, 2 after the kill.
void StandInService::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
    // A zero port makes control() refuse at once. m_dir is kept, so the path getters still point
    // at the last run's folder.
    m_httpPort = 0;
    m_httpsPort = 0;
}

bool StandInService::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

// Holds the latest failure. Success does not clear it, so read it only after a call has failed.
QString StandInService::errorString() const
{
    return m_error;
}

QString StandInService::httpBase() const
{
    return QString("http://127.0.0.1:%1").arg(m_httpPort);
}

QString StandInService::httpsBase() const
{
    return QString("https://127.0.0.1:%1").arg(m_httpsPort);
}

QString StandInService::caCertPath() const
{
    return m_dir + "/certs/ca.pem";
}

QString StandInService::dataDir() const
{
    return m_dir + "/data";
}

QString StandInService::filesDir() const
{
    return dataDir() + "/files";
}

// Call after a successful start(), as the certificate is read from that run's folder. The change
// is process-wide and reaches SSL configurations taken from the default afterwards; each call
// appends the CA again.
void StandInService::trustCa() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(caCertPath());
    config.setCaCertificates(config.caCertificates() + certs);
    QSslConfiguration::setDefaultConfiguration(config);
}

StandInService::Account StandInService::student()
{
    return { "student01", "pass1234", "30001" };
}

StandInService::Account StandInService::teacher()
{
    return { "teacher01", "teach1234", "9101" };
}

StandInService::Account StandInService::administrator()
{
    return { "admin01", "admin1234", "1" };
}

// Blocks on a socket of its own instead of using the network manager, so no event of the test runs
// in the middle of a call.
bool StandInService::control(const QByteArray& method, const QString& command, const QByteArray& body,
                             QByteArray* answer) const
{
    if (m_httpPort <= 0) {
        m_error = "stand-in is not running";
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_httpPort));
    if (!socket.waitForConnected(5000)) {
        m_error = "control call: " + socket.errorString();
        return false;
    }
    // "Connection: close" makes the end of the connection mark the end of the answer, so the
    // reply's length need not be parsed. Content-Length is the body's size in bytes.
    QByteArray request = method + " /__standin/" + command.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        + "Connection: close\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\n\r\n" + body;
    socket.write(request);
    QByteArray reply;
    // Bytes may still be buffered after the service has closed, so the loop goes on until both are
    // over.
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        // A failed wait is a timeout only while still connected; a close also ends the wait. The
        // 30 s limit restarts with each wait, so it bounds silence and not the whole call.
        if (!socket.waitForReadyRead(30000) && socket.state() == QAbstractSocket::ConnectedState) {
            m_error = "control call timed out: " + command;
            return false;
        }
        reply += socket.readAll();
    }
    const int headerEnd = reply.indexOf("\r\n\r\n");
    const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
    // "HTTP/1.1 200 OK" gives 200. An empty or malformed status line gives 0, which counts as a
    // failure below.
    const int status = statusLine.size() > 1 ? statusLine.at(1).toInt() : 0;
    const QByteArray content = headerEnd < 0 ? QByteArray() : reply.mid(headerEnd + 4);
    // Stored before the status check, so the caller also gets the body of a refusal.
    if (answer)
        *answer = content;
    if (status != 200) {
        m_error = QString("control call %1 answered %2: %3").arg(command).arg(status).arg(QString::fromUtf8(content));
        return false;
    }
    return true;
}

QJsonArray StandInService::requestsJson() const
{
    QByteArray answer;
    // A failed call looks like an empty record here, so a test expecting no requests can't tell
    // the two apart from the result.
    if (!control("GET", "requests", QByteArray(), &answer))
        return QJsonArray();
    return QJsonDocument::fromJson(answer).array();
}

QVector<StandInService::Request> StandInService::requests() const
{
    QVector<Request> list;
    for (const QJsonValue& value : requestsJson()) {
        const QJsonObject object = value.toObject();
        Request request;
        request.method = object.value("method").toString();
        request.path = object.value("path").toString();
        request.query = object.value("query").toString();
        request.contentType = object.value("contentType").toString();
        request.cookie = object.value("cookie").toString();
        request.queryItems = pairs(object.value("queryItems").toArray());
        request.form = pairs(object.value("form").toArray());
        request.parts = object.value("parts").toArray();
        request.headers = object.value("headers").toObject();
        // The whole record is kept as well, for keys that have no member of their own.
        request.raw = object;
        list.append(request);
    }
    return list;
}

// Fetches the full record anew on each call. The match is case-sensitive on the end of the path:
// "/Public/allNotice" finds "/new/NV1/Public/allNotice".
QVector<StandInService::Request> StandInService::requestsTo(const QString& pathSuffix) const
{
    QVector<Request> list;
    for (const Request& request : requests()) {
        if (request.path.endsWith(pathSuffix))
            list.append(request);
    }
    return list;
}

bool StandInService::clearRequests()
{
    return control("POST", "requests/clear", QByteArray());
}

bool StandInService::reset()
{
    return control("POST", "reset", QByteArray());
}

bool StandInService::releaseHangs()
{
    return control("POST", "release", QByteArray());
}

bool StandInService::setFault(const QJsonObject& fault)
{
    return control("POST", "fault", QJsonDocument(fault).toJson(QJsonDocument::Compact));
}

bool StandInService::setToday(const QString& date)
{
    return control("POST", "today", QJsonDocument(QJsonObject { { "date", date } }).toJson(QJsonDocument::Compact));
}

bool StandInService::setAnswerData(const QString& apiPath, const QJsonValue& data)
{
    return control("POST", "answer",
                   QJsonDocument(QJsonObject { { "path", apiPath }, { "data", data } }).toJson(QJsonDocument::Compact));
}

// Same command as setAnswerData(), but with no "data" key in the body.
bool StandInService::clearAnswerData(const QString& apiPath)
{
    return control("POST", "answer", QJsonDocument(QJsonObject { { "path", apiPath } }).toJson(QJsonDocument::Compact));
}

bool StandInService::expireSessions()
{
    return control("POST", "sessions/expire", QByteArray());
}

// Maps a short name to a fault, which suits data-driven tests. "expired" ignores the path, as it
// acts on the sessions and not on one endpoint.
bool StandInService::setNamedFailure(const QString& failure, const QString& path)
{
    if (failure == QLatin1String("401"))
        return setFault({ { "path", path }, { "errorCode", 401 }, { "errorMsg", "please login" } });
    if (failure == QLatin1String("500"))
        return setFault({ { "path", path }, { "errorCode", 500 } });
    if (failure == QLatin1String("status502"))
        return setFault({ { "path", path }, { "status", 502 } });
    if (failure == QLatin1String("html"))
        return setFault({ { "path", path }, { "body", "<html>busy</html>" } });
    if (failure == QLatin1String("expired"))
        return expireSessions();
    m_error = QStringLiteral("no failure named %1").arg(failure);
    return false;
}

bool StandInService::setClassesBeganAgo(qint64 seconds)
{
    // 0 is a real value, sent as secondsAgo 0; a negative one sends an empty object instead.
    const QJsonObject body = seconds < 0 ? QJsonObject() : QJsonObject { { "secondsAgo", seconds } };
    return control("POST", "classes/began", QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The name goes into the request line unescaped, so it must not contain spaces or other characters
// that a URL has to encode.
QString StandInService::publishFile(const QString& name, const QByteArray& content)
{
    QByteArray answer;
    if (!control("PUT", "files/" + name, content, &answer))
        return QString();
    return QJsonDocument::fromJson(answer).object().value("md5").toString();
}

QString StandInService::publishGenerated(const QString& name, qint64 size, quint64 seed)
{
    QByteArray answer;
    // JSON numbers are sent as doubles, so size and seed are exact up to 2^53; a larger seed may
    // be rounded.
    const QJsonObject request { { "name", name }, { "size", double(size) }, { "seed", double(seed) } };
    if (!control("POST", "generated", QJsonDocument(request).toJson(QJsonDocument::Compact), &answer))
        return QString();
    return QJsonDocument::fromJson(answer).object().value("md5").toString();
}

QJsonObject StandInService::info() const
{
    QByteArray answer;
    if (!control("GET", "info", QByteArray(), &answer))
        return QJsonObject();
    return QJsonDocument::fromJson(answer).object();
}
