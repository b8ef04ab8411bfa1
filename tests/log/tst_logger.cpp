/*
 * Checks what the process-wide logger writes to action.log and mqttMsg.log, from before its first
 * use until after its shutdown. The first slot stores the run folder, and later slots build both
 * log paths from it, so running one of them alone leaves those paths without a folder. Most checks
 * compare a file's content before and after a message. The case where the logger finds no folder
 * runs this program again as a child, which main recognises by an environment variable.
 */
#include <QtTest>

#include "log/OrvelLogRedactor.h"
#include "log/OrvelLogger.h"
#include "utils/OrvelHelper.h"

#include <QRegularExpression>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

// One process, one logger: the slots run in order and shutdown comes last.
class tst_logger : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened reads as empty, so checks that expect text fail on a missing
    // log just as they do on an empty one.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Plain joining works because the run folder's path ends in a slash, which runFolder checks.
    QString actionLog() const { return m_runDir + QStringLiteral("action.log"); }
    QString mqttLog() const { return m_runDir + QStringLiteral("mqttMsg.log"); }

    // Set by beforeFirstUse and kept here because getLogDir returns an empty string after
    // shutdown, while the last slot still has to read the files.
    QString m_runDir;

private slots:
    void beforeFirstUse()
    {
        // This has to come before the first call of instance(), which sets the logger up. In the
        // other order the text would be logged and the last check would fail.
        qInfo("said before the logger exists");
        m_runDir = OrvelLogger::instance().getLogDir();
        QVERIFY(!m_runDir.isEmpty());
        QVERIFY(!read(actionLog()).contains("said before"));
    }

    // No run folder can be made (a file holds the log folder's name): no paths, no files, and the
    // messages still reach standard error. In a child process, as the logger is one per process.
    void withoutRunFolder()
    {
        QTemporaryDir home(QDir(qEnvironmentVariable("TARVO_TEST_TMP", QDir::tempPath())).filePath("nologXXXXXX"));
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVO_LOGGER_CHILD", "nofolder");
        // The child puts a plain file where its log folder belongs, so it gets a data folder of
        // its own, removed together with home.
        env.insert("XDG_DATA_HOME", home.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The child returns 3 when it could not create the blocking file, so a failed preparation
        // is not mistaken for a pass.
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("dir=[] agora=[]"));
        QVERIFY(child.readAllStandardError().contains("still heard"));
    }

    void runFolder()
    {
        const QString app = QCoreApplication::applicationName();
        QVERIFY(m_runDir.startsWith(OrvelHelper::getLogPath()));
        const QString name = m_runDir.mid(OrvelHelper::getLogPath().size());
        QVERIFY2(QRegularExpression(QStringLiteral("^%1-2\\.0\\.4\\.0-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d/$")
                                        .arg(QRegularExpression::escape(app)))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        QCOMPARE(OrvelLogger::instance().getAgoraLogPath(), m_runDir + QStringLiteral("agora.log"));
    }

    void versionHeader()
    {
        // The header ends with an empty line. Only the start of each file is compared, since
        // messages may already follow it.
        const QByteArray expected = QStringLiteral("版本 : 2.0.4.0 , 日期 : %1\r\n\r\n")
                                        .arg(QDate::currentDate().toString(Qt::TextDate))
                                        .toUtf8();
        QVERIFY(read(actionLog()).startsWith(expected));
        QVERIFY(read(mqttLog()).startsWith(expected));
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toMqtt");
        QTest::addColumn<QString>("mark");
        QTest::newRow("debug") << int(QtDebugMsg) << "plain debug line" << false << "D";
        QTest::newRow("info") << int(QtInfoMsg) << "an info line" << false << "I";
        QTest::newRow("warning") << int(QtWarningMsg) << "a warning line" << false << "W";
        QTest::newRow("critical") << int(QtCriticalMsg) << "a critical line" << false << "E";
        // Text containing "mqtt message" goes to mqttMsg.log instead of action.log. The next row
        // shows that the match is case-sensitive: "MQTT message" stays in action.log.
        QTest::newRow("mqtt") << int(QtInfoMsg) << "recv mqtt message {\"type\":103}" << true << "I";
        QTest::newRow("mqtt other case") << int(QtInfoMsg) << "recv MQTT message 7" << false << "I";
        // This row and the next hold placeholders of common formatting functions, which must
        // arrive as literal text. A logger that used the message as a format string would change
        // them.
        QTest::newRow("braces") << int(QtInfoMsg) << "fmt {} {0} {:>8} }{ stays" << false << "I";
        QTest::newRow("percent") << int(QtInfoMsg) << "%1 %s %n 100%" << false << "I";
        QTest::newRow("chinese") << int(QtInfoMsg) << "重新加载课件！" << false << "I";
        QTest::newRow("empty") << int(QtInfoMsg) << "" << false << "I";
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, toMqtt);
        QFETCH(QString, mark);
        // The old sizes mark where new text begins: if a log had 120 bytes and now has 150,
        // mid(120) is the 30 bytes added. The line must therefore be in the file when
        // messageHandler returns.
        const QByteArray actionBefore = read(actionLog());
        const QByteArray mqttBefore = read(mqttLog());
        const QMessageLogContext context("file.cpp", 12, "void f()", "category");
        // Calling the handler directly lets the test choose the type and the source position. The
        // position must not show up in the line, which the last check covers.
        OrvelLogger::messageHandler(QtMsgType(type), context, text);

        const QByteArray added = toMqtt ? read(mqttLog()).mid(mqttBefore.size()) : read(actionLog()).mid(actionBefore.size());
        const QByteArray untouched = toMqtt ? read(actionLog()).mid(actionBefore.size()) : read(mqttLog()).mid(mqttBefore.size());
        QVERIFY2(untouched.isEmpty(), untouched.constData());
        // Both values go in with one arg call, so a "%1" inside the text is not taken for a
        // placeholder. For the empty row the line ends right after the two spaces behind the mark.
        const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3}  %1  %2\r\n$")
                                          .arg(QRegularExpression::escape(mark), QRegularExpression::escape(text)));
        QVERIFY2(line.match(QString::fromUtf8(added)).hasMatch(), added.constData());
        QVERIFY(!added.contains("file.cpp"));
    }

    void typeMarks()
    {
        // The mark is asked for directly because a real qFatal message would end the test process.
        // 42 is no QtMsgType value and takes the fallback.
        QCOMPARE(OrvelLogger::typeMark(QtFatalMsg), QStringLiteral("FATAL"));
        QCOMPARE(OrvelLogger::typeMark(QtMsgType(42)), QStringLiteral("unknown"));
    }

    void redaction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("kept");
        QTest::newRow("form password") << "username=amy&password=5f4dcc3b&source=15" << "5f4dcc3b" << "username=amy";
        QTest::newRow("query token") << "url : https://h/x?token=abc123&uid=7" << "abc123" << "uid=7";
        QTest::newRow("json token") << "{\"uid\":\"7\",\"token\":\"tk-9f8e\"}" << "tk-9f8e" << "\"uid\":\"7\"";
        QTest::newRow("json key") << "{\"agoraAppKey\": \"k3y-value\", \"n\": 1}" << "k3y-value" << "\"n\": 1";
        QTest::newRow("json signature") << "{\"userSig\":\"eJyrVkrxCxx\"}" << "eJyrVkrxCxx" << "userSig";
        // After C++ unescaping the text has a backslash before each quote, as JSON does when it is
        // stored as a string inside other JSON.
        QTest::newRow("escaped json") << "data {\\\"token\\\":\\\"zz-top\\\"}" << "zz-top" << "data";
        QTest::newRow("cookie header") << "Cookie: PHPSESSID=s3ss10n; lang=zh" << "s3ss10n" << "Cookie";
        QTest::newRow("session id") << "saved PHPSESSID=q1w2e3 for later" << "q1w2e3" << "for later";
        QTest::newRow("authorization") << "Authorization: Bearer eyJhbGci" << "eyJhbGci" << "Authorization";
        // An empty secret tells redaction() to expect the text back unchanged.
        QTest::newRow("nothing secret") << "request url : https://h/new/NV1/Public/allNotice" << "" << "allNotice";
    }

    void redaction()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        QFETCH(QString, kept);
        const QString out = OrvelLogRedactor::redact(text);
        // Every string contains the empty string, so a row without a secret needs the comparison
        // with the whole text instead.
        if (!secret.isEmpty())
            QVERIFY2(!out.contains(secret), qPrintable(out));
        else
            QCOMPARE(out, text);
        QVERIFY2(out.contains(kept), qPrintable(out));
    }

    void secretNeverReachesFile()
    {
        qInfo("login form: username=amy&password=hunter22");
        // QDebug puts quotes around a QString and escapes the quotes inside it, so this token
        // reaches the logger in the escaped form, unlike the plain form text above.
        qInfo() << "answer" << QStringLiteral("{\"token\":\"tok-777\"}");
        const QByteArray log = read(actionLog());
        QVERIFY(log.contains("username=amy"));
        QVERIFY(!log.contains("hunter22"));
        QVERIFY(!log.contains("tok-777"));
    }

    void manyThreads()
    {
        const int threads = 8;
        const int perThread = 400;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([t] {
                for (int i = 0; i < perThread; ++i) {
                    // Every fourth line goes to the MQTT log, so the threads compete for both
                    // files: 100 of each worker's 400 lines there, 300 in action.log.
                    if (i % 4 == 0)
                        qInfo("worker %d line %d mqtt message", t, i);
                    else
                        qInfo("worker %d line %d {}", t, i);
                }
            });
        for (auto &w : workers)
            w.join();

        // Both files are needed to account for all lines. Joining the workers first makes sure
        // nothing is still being written.
        const QString all = QString::fromUtf8(read(actionLog()) + read(mqttLog()));
        // Two lines mixed together would not match this from start to end. The optional endings
        // are those of the two messages above.
        const QRegularExpression wellFormed(
            QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3}  I  worker (\\d+) line (\\d+)( mqtt message| \\{\\})$"));
        QSet<QString> seen;
        for (const QString &line : all.split(QStringLiteral("\r\n"))) {
            // Headers and lines left by earlier slots are skipped.
            if (!line.contains(QLatin1String("  worker ")))
                continue;
            const auto m = wellFormed.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            // The key is worker/line, such as "3/17". A repeated key means a line written twice,
            // and the final count of 8 * 400 = 3200 finds lost ones.
            QVERIFY2(!seen.contains(m.captured(1) + '/' + m.captured(2)), qPrintable(line));
            seen.insert(m.captured(1) + '/' + m.captured(2));
        }
        QCOMPARE(seen.size(), threads * perThread);
    }

    // Threads keep logging while the logger shuts down: nothing breaks, and nothing reaches the
    // files once shutdown has returned.
    void shutdownWhileLogging()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < 4; ++t)
            workers.emplace_back([&] {
                while (!stop) {
                    qInfo("busy line");
                    ++written;
                }
            });
        // Waits until the workers are well under way, so that shutdown really meets threads that
        // are logging.
        QTRY_VERIFY(written > 200);
        OrvelLogger::instance().shutdown();
        // Read while the workers still log: any line that gets through after shutdown makes the
        // later comparison fail.
        const QByteArray actionAtShutdown = read(actionLog());
        const QByteArray mqttAtShutdown = read(mqttLog());
        // Another 200 messages must follow the two reads; with 950 written the target is 1150.
        // Without this wait, unchanged files might only mean that no thread had logged since.
        const int target = written + 200;
        QTRY_VERIFY(written > target);
        stop = true;
        for (auto &w : workers)
            w.join();
        // One message for each file, this one by its "mqtt message" text.
        qInfo("after shutdown mqtt message");
        qWarning("after shutdown");

        QCOMPARE(read(actionLog()), actionAtShutdown);
        QCOMPARE(read(mqttLog()), mqttAtShutdown);
        QVERIFY(OrvelLogger::instance().getLogDir().isEmpty());
        QVERIFY(OrvelLogger::instance().getAgoraLogPath().isEmpty());
    }
};

static int childWithoutRunFolder(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A file named "log" stands where the folder would go, so the folder cannot be created. It
    // must exist before instance() is called.
    QFile blocker(OrvelHelper::getCachePath() + QStringLiteral("log"));
    if (!blocker.open(QIODevice::WriteOnly))
        return 3;
    blocker.close();
    OrvelLogger &logger = OrvelLogger::instance();
    qInfo("still heard");
    // The brackets make empty paths visible as "[]". Standard output carries just this line for
    // the parent to compare, while the log message is looked for on standard error.
    std::printf("dir=[%s] agora=[%s]\n", qPrintable(logger.getLogDir()), qPrintable(logger.getAgoraLogPath()));
    return 0;
}

int main(int argc, char **argv)
{
    // Decided before any application object exists, because the child creates its own and a
    // process may have only one at a time.
    if (qEnvironmentVariable("TARVO_LOGGER_CHILD") == QLatin1String("nofolder"))
        return childWithoutRunFolder(argc, argv);
    QCoreApplication app(argc, argv);
    tst_logger test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logger.moc"
