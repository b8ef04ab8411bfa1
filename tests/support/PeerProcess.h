#pragma once

// One running tarvo-peer and the JSON lines it wrote (its events: signed-in, class, ready, sent,
// confirmed, message, box, force-quit, error).

#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class PeerProcess
{
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    // extra: further arguments (e.g. the sound options --mic-tone, --mic-file, --record).
    bool start(const QString &deployPath, const QString &user, const QString &password, const QString &role,
               const QString &classId, const QStringList &extra = {})
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine();
                lines << QJsonDocument::fromJson(line).object();
                if (lines.last().isEmpty())
                    qWarning() << "peer wrote a line that is not a JSON object:" << line;
            }
        });
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // The peer's exit code says whether it left its class cleanly; in the sanitizer build its
        // leak report at exit (the hub keeps engines that never report their sign-out) would turn
        // every clean leave into a failure, so the peer runs without it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        process.setProcessEnvironment(env);
        process.setReadChannel(QProcess::StandardOutput);
        process.start(
            TestSupport::binaryDir() + QStringLiteral("/bin/tarvo-peer"),
            QStringList{"--user", user, "--password", password, "--role", role, "--class", classId, "--deploy", deployPath}
                + extra);
        return process.waitForStarted(5000);
    }
    ~PeerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    QList<QJsonObject> events(const QString &name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : lines) {
            if (o.value(QStringLiteral("event")).toString() == name)
                out << o;
        }
        return out;
    }
    // Accepted messages of one type.
    QList<QJsonObject> messages(int type) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : events(QStringLiteral("message"))) {
            if (o.value(QStringLiteral("type")).toInt() == type)
                out << o;
        }
        return out;
    }
    bool waitFor(const QString &name, int count = 1, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
                   [&] { return events(name).size() >= count || process.state() == QProcess::NotRunning; }, timeoutMs)
            && events(name).size() >= count;
    }
    bool waitForMessage(int type, int count = 1, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(
                   [&] { return messages(type).size() >= count || process.state() == QProcess::NotRunning; },
                   timeoutMs)
            && messages(type).size() >= count;
    }
    void send(const QJsonObject &message)
    {
        process.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n");
    }
    // End of input: the peer leaves its class and ends.
    bool finish(int timeoutMs = 10000)
    {
        process.closeWriteChannel();
        return process.waitForFinished(timeoutMs) && process.exitCode() == 0;
    }
    QString stderrText() { return QString::fromUtf8(process.readAllStandardError()); }

    QProcess process;
    QList<QJsonObject> lines;
};
