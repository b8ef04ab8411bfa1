#include "DeployStandIn.h"

#include "BrokerFixture.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "http/OrvelHttpManager.h"
#include "utils/OrvelDeployConfig.h"

#include <QFile>
#include <QTextStream>

namespace DeployStandIn {

bool writeFile(const StandInService &standin, const QString &path, bool withCa)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    const QString https = standin.httpsBase();
    const QString http = standin.httpBase();
    out << "[lines]\n";
    for (int line = 0; line < 7; ++line)
        out << "line" << line << "=" << https << "\n";
    out << "line7=" << http << "\nline7_teacher=" << http << "\n";
    out << "[hosts]\nteacher_api=" << http << "\ndev_api=" << http << "\nweb=" << http << "\ndev_web=" << http
        << "\nlog_track=" << https << "\n";
    out << "[mqtt]\nhost=127.0.0.1\n";
    out << "[live]\nengine1_app_id=00000000000000000000000000000000\nengine2_app_id=0000000000\nping_host=127.0.0.1\n";
    out << "[devices]\ntest_camera=true\n";
    if (withCa)
        out << "[tls]\nca_file=" << standin.caCertPath() << "\n";
    return out.status() == QTextStream::Ok;
}

bool load(const QString &path)
{
    const bool ok = OrvelDeployConfig::instance().load(path);
    // The TLS settings follow the configuration just loaded, so this comes after load(). It runs
    // even when loading failed; the result reports the load alone.
    OrvelHttpManager::instance().reloadSslConfiguration();
    // Connections made under the previous settings must not be reused.
    OrvelHttpManager::instance().clearConnectionCache();
    return ok;
}

bool use(const StandInService &standin, bool withCa)
{
    // Separate names keep the variants with and without the CA from overwriting each other.
    const QString path = TestSupport::testTmpDir() + (withCa ? "/tarvo-deploy.ini" : "/tarvo-deploy-noca.ini");
    return writeFile(standin, path, withCa) && load(path);
}

bool startBroker(const StandInService &standin, BrokerFixture &broker)
{
    // The broker goes first because its port, chosen during start(), is written into the final
    // file.
    if (!broker.start())
        return false;
    const QString standinFile = TestSupport::testTmpDir() + QStringLiteral("/standin-deploy.ini");
    return writeFile(standin, standinFile) && broker.useInDeployConfig(standinFile);
}

} // namespace DeployStandIn
