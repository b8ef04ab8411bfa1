#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QVector>

#include <memory>

// Starts the project's stand-in service (bin/tarvo-standin) on free loopback ports, with
// its own certificates and data in a temporary folder, and talks to its control API.
// Tests that use it add `DEPENDS tarvo-standin`.
//
//     StandInService standin;
//     QVERIFY2(standin.start(), qPrintable(standin.errorString()));
//     standin.trustCa();                       // the default SSL configuration trusts its CA
//     ... requests to standin.httpsBase() + "/new/NV1/..." ...
//     QCOMPARE(standin.requests().size(), 1);
class StandInService
{
public:
    struct Account
    {
        QString username;
        QString password;
        QString id;
    };

    // One recorded request, with the form (or query) fields in the order they arrived.
    struct Request
    {
        QString method;
        QString path;
        QString query;
        QString contentType;
        QString cookie;
        QVector<QPair<QString, QString>> queryItems;
        QVector<QPair<QString, QString>> form;
        QJsonArray parts; // {name, filename, contentType, size, md5, value}
        QJsonObject headers;
        QJsonObject raw;

        QString field(const QString& name) const; // first form field, then query field
    };

    StandInService();
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    // Starts the service and waits for it to be ready (at most timeoutMs). `today` fixes the
    // sample data's date ("YYYY-MM-DD"); empty follows the clock.
    bool start(const QString& today = QString(), int timeoutMs = 15000);
    void stop();
    bool isRunning() const;
    QString errorString() const;

    int httpPort() const { return m_httpPort; }
    int httpsPort() const { return m_httpsPort; }
    QString httpBase() const;  // "http://127.0.0.1:<port>"
    QString httpsBase() const; // "https://127.0.0.1:<port>"
    QString caCertPath() const;
    QString dataDir() const;
    QString filesDir() const; // what /files/<name> serves

    // Adds the service's CA to the default SSL configuration of this process.
    void trustCa() const;

    static Account student();
    static Account teacher();
    static Account administrator();

    // Control API (blocking calls that do not spin the event loop). Each returns false
    // and sets errorString() when the service refuses or cannot be reached.
    QJsonArray requestsJson() const;
    QVector<Request> requests() const;
    QVector<Request> requestsTo(const QString& pathSuffix) const; // records whose path ends so
    bool clearRequests();
    bool reset();        // records, faults, answer overrides and clock-in state; ends hangs
    bool releaseHangs(); // ends the requests held by a `hang` knob
    // A fault knob, e.g. {{"path", "/new/NV1/Public/allNotice"}, {"errorCode", 500}, {"count", 1}}.
    // Keys: path, prefix, count, delayMs, hang, status, body, contentType, errorCode, errorMsg,
    // redirect, closeAfterBytes, throttleBytesPerSecond, scheme ("http" or "https": that listener only).
    bool setFault(const QJsonObject& fault);
    bool setToday(const QString& date); // empty: follow the clock again
    // Replaces the `data` of an endpoint's answer, e.g. ("/Public/orvelVersion", {...}).
    bool setAnswerData(const QString& apiPath, const QJsonValue& data);
    bool clearAnswerData(const QString& apiPath);
    bool expireSessions();
    // A failure of the API request at the path, by name: "401" (the service's sign-in error),
    // "500" (another service error), "status502" (HTTP 502), "html" (an answer that is not JSON),
    // "expired" (every session expired). False for another name.
    bool setNamedFailure(const QString& failure, const QString& path);
    // The class information of every class, and the teacher's day list, begin that long before now
    // (a class that runs whatever the time of day); negative: the schedule.
    bool setClassesBeganAgo(qint64 seconds);
    // Publishes a download at /files/<name>; returns its MD5 (empty on failure).
    QString publishFile(const QString& name, const QByteArray& content);
    QString publishGenerated(const QString& name, qint64 size, quint64 seed = 1);
    QJsonObject info() const;

    // One control call; the answer body is stored in *answer.
    bool control(const QByteArray& method, const QString& command, const QByteArray& body,
                 QByteArray* answer = nullptr) const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_dir;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    mutable QString m_error;
};
