#include <QtTest>

#include "TestSupport.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"

#include <QDir>
#include <QFile>

// The deployment file: hosts with the scheme each must have, the CA file beside it, the shipped
// defaults.
class tst_OrvelDeployConfig : public QObject
{
    Q_OBJECT

private:
    static QString write(const QString &name, const QByteArray &ini)
    {
        const QString dir = TestSupport::testTmpDir() + "/deploy/";
        QDir().mkpath(dir);
        QFile f(dir + name);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        return f.fileName();
    }

private slots:
    void shippedDefaultsPointAtTheLocalStandIn()
    {
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        const QString shipped = TestSupport::sourceDir() + "/resources/deploy/tarvo-deploy.ini";
        QVERIFY(config.load(shipped));
        for (int line = 0; line < 7; ++line)
            QCOMPARE(config.lineHost(line), QStringLiteral("https://127.0.0.1:18443"));
        QCOMPARE(config.lineHost(7), QStringLiteral("http://127.0.0.1:18080"));
        QCOMPARE(config.lineHost(7, true), QStringLiteral("http://127.0.0.1:18080"));
        QCOMPARE(config.caFile(), QDir::cleanPath(TestSupport::sourceDir() + "/resources/standin/ca.pem"));
        QCOMPARE(OrvelHelper::getMqttHost(), QStringLiteral("tcp://127.0.0.1:1883"));
        QCOMPARE(config.engine1AppId().size(), 32);
        QCOMPARE(config.engine2AppId().size(), 10);
    }

    void schemesAreEnforced()
    {
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        QVERIFY(config.load(write("schemes.ini", "[lines]\nline0=http://plain.test\nline1=https://ok.test/\n"
                                                 "line7=https://not-plain.test\n[hosts]\nweb=ftp://x.test\n"
                                                 "teacher_api=http://t.test\n")));
        QCOMPARE(config.lineHost(0), QString());           // an HTTPS line never turns plain
        QCOMPARE(config.lineHost(1), QStringLiteral("https://ok.test"));
        QCOMPARE(config.lineHost(7), QString());
        QCOMPARE(config.webHost(), QString());
        QCOMPARE(config.teacherApiHost(), QStringLiteral("http://t.test"));
        QCOMPARE(config.lineHost(42), QString());          // outside 0..7: the main line
    }

    void brokerAddressTakesThePortOfTheFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("url");
        QTest::newRow("no port") << "[mqtt]\nhost=broker.test\n" << "tcp://broker.test:1883";
        QTest::newRow("free port") << "[mqtt]\nhost=127.0.0.1\nport=41883\n" << "tcp://127.0.0.1:41883";
        QTest::newRow("not a number") << "[mqtt]\nhost=127.0.0.1\nport=eighty\n" << "tcp://127.0.0.1:1883";
        QTest::newRow("out of range") << "[mqtt]\nhost=127.0.0.1\nport=70000\n" << "tcp://127.0.0.1:1883";
    }

    void brokerAddressTakesThePortOfTheFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, url);
        QVERIFY(OrvelDeployConfig::instance().load(write("mqtt.ini", section.toUtf8())));
        QCOMPARE(OrvelHelper::getMqttHost(), url);
    }

    void missingFileLeavesEverythingEmpty()
    {
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        QVERIFY(!config.load(TestSupport::testTmpDir() + "/nope.ini"));
        QCOMPARE(config.lineHost(0), QString());
        QCOMPARE(config.caFile(), QString());
    }

    void environmentNamesTheFile()
    {
        qputenv("TARVO_DEPLOY_CONFIG", "/somewhere/else.ini");
        QCOMPARE(OrvelDeployConfig::defaultPath(), QStringLiteral("/somewhere/else.ini"));
        qunsetenv("TARVO_DEPLOY_CONFIG");
        QCOMPARE(OrvelDeployConfig::defaultPath(), QCoreApplication::applicationDirPath() + "/tarvo-deploy.ini");
    }
};

QTEST_MAIN(tst_OrvelDeployConfig)
#include "tst_orveldeployconfig.moc"
