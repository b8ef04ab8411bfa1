/*
 * Runs a private mosquitto process for a test and points the deployment configuration at it.
 * start() writes a configuration into the fixture's own folder, launches the broker and polls its
 * port until a connection succeeds. The port and folder outlive the process, so stop() followed by
 * start() brings the broker back at the same address. useInDeployConfig() needs the port, so it
 * belongs after a successful start().
 */
#include "BrokerFixture.h"

#include "TestSupport.h"

#include "utils/OrvelDeployConfig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

namespace {

int freeLoopbackPort()
{
    // Port 0 lets the system pick an unused port. The probe closes on return, so the port is free
    // but not reserved; 0 means that listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString mosquittoProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
    // The second search covers a PATH without /usr/sbin.
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"), {QStringLiteral("/usr/sbin")});
    return program;
}

} // namespace

BrokerFixture::BrokerFixture()
{
    // Eight characters of a random UUID keep the folders of several fixtures in one test apart.
    m_dir = TestSupport::testTmpDir() + QStringLiteral("/broker-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

BrokerFixture::~BrokerFixture()
{
    stop();
}

QString BrokerFixture::url() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port);
}

bool BrokerFixture::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool BrokerFixture::start(int timeoutMs)
{
    if (isRunning())
        return true;
    const QString program = mosquittoProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("mosquitto is not installed (scripts/install-deps.sh)");
        return false;
    }
    QDir().mkpath(m_dir);
    // A nonzero port means an earlier call already chose one, even if that call failed. Every
    // attempt then keeps it, so addresses handed out by url() stay valid.
    const bool restart = m_port != 0;
    QDeadlineTimer deadline(timeoutMs);
    // A port found free may be taken before the broker binds it; a first start tries a few.
    for (int attempt = 0; attempt < 5 && !deadline.hasExpired(); ++attempt) {
        if (!restart)
            m_port = freeLoopbackPort();
        const QString config = m_dir + QStringLiteral("/mosquitto.conf");
        // Rewritten on each attempt because the port may have changed. With persistence off,
        // retained messages and sessions don't survive a restart.
        const QByteArray text = QStringLiteral("listener %1 127.0.0.1\n"
                                               "allow_anonymous true\n"
                                               "persistence false\n"
                                               "log_dest file %2/mosquitto.log\n"
                                               "log_type error\nlog_type warning\nlog_type notice\n")
                                    .arg(m_port)
                                    .arg(m_dir)
                                    .toUtf8();
        if (TestSupport::writeFile(config, text).isEmpty()) {
            m_error = QStringLiteral("cannot write ") + config;
            return false;
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(program, {QStringLiteral("-c"), config});
        if (!m_process->waitForStarted(5000)) {
            m_error = QStringLiteral("mosquitto did not start: ") + m_process->errorString();
            return false;
        }
        // A started process may not be listening yet, so only a successful connection counts. The
        // loop also ends when the broker exits early, for example because its port was taken,
        // which leaves time for another attempt.
        while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(200)) {
                probe.disconnectFromHost();
                return true;
            }
            QThread::msleep(20);
        }
        m_process->waitForFinished(1000);
        // The output is read before the process object goes. The two-argument arg() fills %2 and
        // %3 in one pass, so a percent sign in the broker's output isn't taken for a placeholder.
        m_error = QStringLiteral("mosquitto on port %1 did not come up: %2%3")
                      .arg(m_port)
                      .arg(QString::fromUtf8(m_process->readAll()), log());
        m_process.reset();
    }
    return false;
}

void BrokerFixture::stop(bool hard)
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        if (hard) {
            m_process->kill();
        } else {
            m_process->terminate();
            if (!m_process->waitForFinished(5000))
                m_process->kill();
        }
        // Waits after a kill too: the port must be released before a restart can bind it.
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

QString BrokerFixture::log() const
{
    QFile file(m_dir + QStringLiteral("/mosquitto.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString BrokerFixture::deployConfigPath() const
{
    return m_dir + QStringLiteral("/tarvo-deploy.ini");
}

bool BrokerFixture::useInDeployConfig(const QString &basePath)
{
    const QString path = deployConfigPath();
    // QFile::copy refuses to overwrite, so a file from an earlier call has to go first.
    QFile::remove(path);
    const QString base = basePath.isEmpty()
        ? TestSupport::sourceDir() + QStringLiteral("/resources/deploy/tarvo-deploy.ini")
        : basePath;
    if (!QFile::copy(base, path))
        return false;
    // The copy takes over the permissions of its source; a read-only source would keep QSettings
    // from writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("mqtt/host"), host());
        ini.setValue(QStringLiteral("mqtt/port"), m_port);
        // Puts the values on disk before load() reads the same path, and makes status() reflect
        // the write.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    return OrvelDeployConfig::instance().load(path);
}
