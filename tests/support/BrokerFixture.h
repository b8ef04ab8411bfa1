#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// A private mosquitto broker for one test: listens on 127.0.0.1 only, on a free port, with a
// generated configuration file in the test's temporary folder; stopped with the fixture.
//
//     BrokerFixture broker;
//     QVERIFY2(broker.start(), qPrintable(broker.errorString()));
//     ... engines signed in at broker.url() ("tcp://127.0.0.1:<port>") ...
//     broker.stop(); broker.start();      // the same port again, e.g. a broker restart mid-class
class BrokerFixture
{
public:
    BrokerFixture();
    ~BrokerFixture();
    BrokerFixture(const BrokerFixture &) = delete;
    BrokerFixture &operator=(const BrokerFixture &) = delete;

    // Starts the broker and waits until it accepts connections (at most timeoutMs). A restart
    // keeps the port chosen by the first start.
    bool start(int timeoutMs = 10000);
    // Ends the broker (SIGTERM, then kill); `hard` kills it at once, as a crash would.
    void stop(bool hard = false);
    bool isRunning() const;
    QString errorString() const { return m_error; }

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString url() const; // "tcp://127.0.0.1:<port>"

    // Writes a deployment file naming this broker (host and port) and loads it into the program's
    // deployment configuration; the other keys come from `basePath` (a stand-in's file, by
    // default the shipped one).
    bool useInDeployConfig(const QString &basePath = QString());
    // The file useInDeployConfig wrote (for other processes: tarvo-peer --deploy).
    QString deployConfigPath() const;

    // What the broker wrote (for failure messages).
    QString log() const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_dir;
    int m_port = 0;
    QString m_error;
};
