#include <QtTest>

#include "DeployStandIn.h"
#include "OutcomeRecorder.h"
#include "StallServer.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelDeployConfig.h"

#include <QDir>
#include <QJsonObject>
#include <QTcpServer>

// Every request, API call or file transfer, ends in exactly one outcome followed by one onFinish,
// and then deletes itself, whatever goes wrong.
class tst_RequestOutcomes : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;
    QString m_filePath;   // the published download
    QString m_destDir;

    static int freePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    QString apiPath(const QString &scenario) const
    {
        return scenario == "http404" ? "/new/NV1/Public/noSuchEndpoint" : "/new/NV1/Public/allNotice";
    }

    // Starts the request of one row and returns its recorder.
    OutcomeRecorder *start(const QString &kind, const QString &scenario, int timeout)
    {
        QString base = m_standin.httpsBase();
        if (scenario == "refused")
            base = QStringLiteral("https://127.0.0.1:%1").arg(freePort());
        if (scenario == "badurl")
            base = QStringLiteral("nosuchscheme://127.0.0.1");

        if (kind == "api")
            return new OutcomeRecorder(OrvelHttpManager::instance().get(base + apiPath(scenario), {}, timeout));
        if (kind == "upload") {
            const QString missing = m_destDir + "does-not-exist.zip";
            return new OutcomeRecorder(OrvelHttpManager::instance().upload(
                base + "/new/NV1/Public/pcLogUpload", missing, {{"source", "15"}}, "appLog", timeout));
        }
        const QString path = scenario == "http404" ? "/files/missing.bin" : m_filePath;
        return new OutcomeRecorder(
            OrvelHttpManager::instance().download(base + path, m_destDir + "out.bin", QString(), timeout, false));
    }

    QStringList leftovers() const
    {
        return QDir(m_destDir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
        QVERIFY(!m_standin.publishFile("a.bin", QByteArray(4096, 'a')).isEmpty());
        m_filePath = "/files/a.bin";
    }

    void init()
    {
        QVERIFY(m_standin.reset());
        m_destDir = TestSupport::testTmpDir() + "/dl-" + QString::fromLatin1(QTest::currentDataTag()) + "/";
        QDir(m_destDir).removeRecursively();
        QDir().mkpath(m_destDir);
    }

    void cleanup()
    {
        m_standin.releaseHangs();
        DeployStandIn::use(m_standin);
    }

    void exactlyOneOutcome_data()
    {
        QTest::addColumn<QString>("kind");     // api, file (download) or upload
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("outcome");

        const QJsonObject none;
        const QJsonObject notJson{{"body", "<html>busy</html>"}};
        const QJsonObject serverError{{"errorCode", 500}, {"errorMsg", "boom"}};
        const QJsonObject status500{{"status", 500}};
        const QJsonObject hang{{"hang", true}};
        const QJsonObject late{{"delayMs", 700}};

        QTest::newRow("api success") << "api" << "success" << none << 0 << "success";
        QTest::newRow("api not json") << "api" << "notjson" << notJson << 0 << "fail:0:-333";
        QTest::newRow("api errorCode") << "api" << "errorcode" << serverError << 0 << "fail:1:500";
        QTest::newRow("api 404") << "api" << "http404" << none << 0 << "fail:2:404";
        QTest::newRow("api 500") << "api" << "http500" << status500 << 0 << "fail:2:500";
        QTest::newRow("api refused") << "api" << "refused" << none << 0 << "fail:2:0";
        QTest::newRow("api bad url") << "api" << "badurl" << none << 0 << "fail:2:0";
        QTest::newRow("api untrusted") << "api" << "untrusted" << none << 0 << "fail:3:-1000";
        QTest::newRow("api timeout") << "api" << "timeout" << hang << 300 << "fail:4:-10000";
        QTest::newRow("api timeout then late answer") << "api" << "late" << late << 200 << "fail:4:-10000";
        QTest::newRow("api quit") << "api" << "quit" << hang << 0 << "quit";

        // A file transfer does not read the answer as the envelope.
        QTest::newRow("file success") << "file" << "success" << none << 0 << "success";
        QTest::newRow("file not json") << "file" << "notjson" << notJson << 0 << "success";
        QTest::newRow("file errorCode") << "file" << "errorcode" << serverError << 0 << "success";
        QTest::newRow("file 404") << "file" << "http404" << none << 0
                                  << QString("fail:2:%1").arg(QNetworkReply::ContentNotFoundError);
        QTest::newRow("file 500") << "file" << "http500" << status500 << 0
                                  << QString("fail:2:%1").arg(QNetworkReply::InternalServerError);
        QTest::newRow("file refused") << "file" << "refused" << none << 0
                                      << QString("fail:2:%1").arg(QNetworkReply::ConnectionRefusedError);
        QTest::newRow("file bad url") << "file" << "badurl" << none << 0
                                      << QString("fail:2:%1").arg(QNetworkReply::ProtocolUnknownError);
        QTest::newRow("file untrusted") << "file" << "untrusted" << none << 0 << "fail:3:-10000";
        QTest::newRow("file timeout") << "file" << "timeout" << hang << 300 << "fail:4:-10000";
        QTest::newRow("file timeout then late answer") << "file" << "late" << late << 200 << "fail:4:-10000";
        QTest::newRow("file quit") << "file" << "quit" << hang << 0 << "quit";
        QTest::newRow("upload cannot open file") << "upload" << "missing" << none << 0 << "fail:5:-10000";
    }

    void exactlyOneOutcome()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scenario);
        QFETCH(QJsonObject, fault);
        QFETCH(int, timeout);
        QFETCH(QString, outcome);

        if (!fault.isEmpty()) {
            fault.insert("path", kind == "api" ? apiPath(scenario) : m_filePath);
            QVERIFY2(m_standin.setFault(fault), qPrintable(m_standin.errorString()));
        }
        if (scenario == "untrusted")
            QVERIFY(DeployStandIn::use(m_standin, false));

        QScopedPointer<OutcomeRecorder> rec(start(kind, scenario, timeout));
        // Nothing is reported before the caller is back in the event loop.
        QVERIFY(rec->events.isEmpty());

        if (scenario == "quit") {
            QTRY_COMPARE(m_standin.requests().size(), 1);
            // Both signals arrive before quit returns.
            rec->quit();
            QCOMPARE(rec->events, QStringList({"quit", "finish"}));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(rec->finished(), 10000);
            QCOMPARE(rec->events, QStringList({outcome, "finish"}));
        }
        QTRY_VERIFY(rec->deleted());
        if (scenario == "late" || scenario == "timeout" || scenario == "quit") {
            // The late answer (or the released hang) must not produce a second outcome.
            m_standin.releaseHangs();
            QTest::qWait(scenario == "late" ? 900 : 200);
            QCOMPARE(rec->events, QStringList({outcome, "finish"}));
        }
        if (kind == "file" && outcome != "success")
            QCOMPARE(leftovers(), QStringList());
        if (kind == "file" && outcome == "success")
            QCOMPARE(leftovers(), QStringList({"out.bin"}));

        if (scenario == "untrusted") {
            // With the CA trusted again, the same host works: the failed connection was not kept.
            // (The pool is deliberately not cleared here; the request's own failure handling must.)
            QVERIFY(DeployStandIn::writeFile(m_standin, m_destDir + "deploy.ini", true));
            QVERIFY(OrvelDeployConfig::instance().load(m_destDir + "deploy.ini"));
            OrvelHttpManager::instance().reloadSslConfiguration();
            OutcomeRecorder again(OrvelHttpManager::instance().get(
                m_standin.httpsBase() + "/new/NV1/Public/allNotice", {}, 0));
            QTRY_VERIFY(again.finished());
            QCOMPARE(again.events, QStringList({"success", "finish"}));
        }
    }

    // An API answer is held in memory, so its size is capped: past the cap the request fails as a
    // network error (with the HTTP status) and the transfer is aborted, declared length or not.
    void answerSizeIsCapped_data()
    {
        QTest::addColumn<qint64>("sent");     // bytes sent at once
        QTest::addColumn<qint64>("declared"); // Content-Length, -1 for none (ends with the connection)
        QTest::addColumn<QString>("outcome");
        const qint64 cap = OrvelRequest::kMaxAnswerBytes;
        QTest::newRow("declared, at the cap") << cap - 1 << cap << "fail:0:-333";
        QTest::newRow("declared, one byte past") << qint64(0) << cap + 1 << "fail:2:200";
        QTest::newRow("undeclared, at the cap") << cap << qint64(-1) << "fail:0:-333";
        QTest::newRow("undeclared, one byte past") << cap + 1 << qint64(-1) << "fail:2:200";
    }
    void answerSizeIsCapped()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, declared);
        QFETCH(QString, outcome);
        StallServer server(sent, declared);
        QScopedPointer<OutcomeRecorder> rec(new OutcomeRecorder(OrvelHttpManager::instance().get(server.url("answer"), {}, 0)));
        // Within the cap the whole body arrives and is read as the answer (not JSON here).
        if (outcome == "fail:0:-333") {
            QTRY_VERIFY(server.answered());
            server.sendRest();
        }
        QTRY_VERIFY_WITH_TIMEOUT(rec->finished(), 10000);
        QCOMPARE(rec->events, QStringList({outcome, "finish"}));
        if (outcome == "fail:2:200") {
            QCOMPARE(rec->errorText, QStringLiteral("network error !"));
            // The transfer was aborted, not left to run on.
            QTRY_VERIFY(server.clientGone());
        }
    }
};

QTEST_MAIN(tst_RequestOutcomes)
#include "tst_requestoutcomes.moc"
