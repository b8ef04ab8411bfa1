#pragma once

#include <QString>

class BrokerFixture;
class StandInService;

// Deployment files for tests: every server line, host and the extra CA point at a running
// stand-in service (HTTPS lines at its HTTPS port, plain-HTTP hosts at its HTTP port).
//
//     StandInService standin;
//     QVERIFY(standin.start());
//     QVERIFY(DeployStandIn::use(standin));   // the program's requests now reach the stand-in
namespace DeployStandIn {

// Writes the file; withCa = false leaves the stand-in's CA out (its certificate is then untrusted).
bool writeFile(const StandInService &standin, const QString &path, bool withCa = true);

// Writes <test tmp>/tarvo-deploy.ini, loads it into OrvelDeployConfig and makes the HTTP client
// take the TLS settings anew.
bool use(const StandInService &standin, bool withCa = true);

// Loads the given deployment file and makes the HTTP client take the TLS settings anew.
bool load(const QString &path);

// For tests that run programs in a class: starts the broker and writes the deployment file the
// programs take (broker.deployConfigPath()), the stand-in's lines with the broker's [mqtt] part.
// On failure broker.errorString() says why.
bool startBroker(const StandInService &standin, BrokerFixture &broker);

} // namespace DeployStandIn
