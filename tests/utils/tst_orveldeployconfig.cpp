/*
 * Loads deployment ini files and checks what comes back: the host of each line, the schemes and
 * value shapes that are refused, the fallback of the broker port, and the place the file is looked
 * for. Most tests write their own ini text, load it into the one shared OrvelDeployConfig instance
 * and compare its getters. That instance outlives a test, so load has to come before any getter,
 * or values of an earlier test would be compared. The broker address is read through OrvelHelper,
 * which takes it from the same loaded settings.
 */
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
    // Each call writes a new file: QSettings may keep what it read of a path within the same
    // second, so table rows sharing one file could read the row before them.
    static QString write(const QString &name, const QByteArray &ini)
    {
        // The counter lives for the whole process and becomes part of the name, so two calls with
        // "mqtt.ini" give, say, 2-mqtt.ini and 3-mqtt.ini.
        static int written = 0;
        const QString dir = TestSupport::testTmpDir() + "/deploy/";
        QDir().mkpath(dir);
        QFile f(dir + QString::number(++written) + QLatin1Char('-') + name);
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        // The name is copied out before f goes out of scope; its destructor then closes the file,
        // which flushes the text before the caller hands the path to load.
        return f.fileName();
    }

private slots:
    void shippedDefaultsPointAtTheLocalStandIn()
    {
        // This reads the ini in the source tree and not a copy, so an edit to the shipped defaults
        // has to agree with the values below.
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        const QString shipped = TestSupport::sourceDir() + "/resources/deploy/tarvo-deploy.ini";
        QVERIFY(config.load(shipped));
        for (int line = 0; line < 7; ++line)
            QCOMPARE(config.lineHost(line), QStringLiteral("https://127.0.0.1:18443"));
        QCOMPARE(config.lineHost(7), QStringLiteral("http://127.0.0.1:18080"));
        QCOMPARE(config.lineHost(7, true), QStringLiteral("http://127.0.0.1:18080"));
        // The ini lies in resources/deploy and the CA file in resources/standin. The expected side
        // is cleaned, so the getter must return a path without ".." steps.
        QCOMPARE(config.caFile(), QDir::cleanPath(TestSupport::sourceDir() + "/resources/standin/ca.pem"));
        QCOMPARE(OrvelHelper::getMqttHost(), QStringLiteral("tcp://127.0.0.1:1883"));
        // Only the lengths are fixed, so the ids may change as long as they keep 32 and 10
        // characters.
        QCOMPARE(config.engine1AppId().size(), 32);
        QCOMPARE(config.engine2AppId().size(), 10);
    }

    void schemesAreEnforced()
    {
        // Good and bad values share one file on purpose: a refused value must not make load fail,
        // it only leaves its own getter empty.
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

    // Qt Test finds this table by its name and runs brokerPort once for each row. The mqtt column
    // is the body of the section; the test puts the header before it. A port that cannot be used
    // falls back to 1883 and does not fail the load.
    void brokerPort_data()
    {
        QTest::addColumn<QByteArray>("mqtt");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("url");
        QTest::newRow("given") << QByteArray("host=broker.test\nport=18883\n") << 18883 << "tcp://broker.test:18883";
        QTest::newRow("absent") << QByteArray("host=broker.test\n") << 1883 << "tcp://broker.test:1883";
        // The text must be a number as a whole; taking just the leading digits would give port 18.
        QTest::newRow("not a number") << QByteArray("host=b.test\nport=18x\n") << 1883 << "tcp://b.test:1883";
        // 70000 is above 65535, the highest TCP port, so it must not be cut down to 16 bits, which
        // would give 4464.
        QTest::newRow("out of range") << QByteArray("host=b.test\nport=70000\n") << 1883 << "tcp://b.test:1883";
        QTest::newRow("zero") << QByteArray("host=b.test\nport=0\n") << 1883 << "tcp://b.test:1883";
    }

    void brokerPort()
    {
        QFETCH(QByteArray, mqtt);
        QFETCH(int, port);
        QFETCH(QString, url);
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        QVERIFY(config.load(write("mqtt.ini", "[mqtt]\n" + mqtt)));
        QCOMPARE(config.mqttPort(), port);
        // The port is checked a second time inside the address, so the getter and the text built
        // from it cannot drift apart.
        QCOMPARE(OrvelHelper::getMqttHost(), url);
    }

    // Host values hold scheme, host and port; user info, a query or a fragment (and a path, but
    // where the value is a base address) are refused with a warning naming the value.
    void hostValuesHoldNoMoreThanAHost_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("host and port") << "lines/line0" << "https://h.test:8443" << true;
        // The colons inside the brackets belong to the IPv6 address; only the one after the
        // closing bracket starts the port.
        QTest::newRow("address with brackets") << "lines/line0" << "https://[::1]:8443" << true;
        QTest::newRow("everything at once") << "lines/line0" << "https://u:p@h.test/base?x=1#frag" << false;
        QTest::newRow("user info") << "lines/line1" << "https://u:p@h.test" << false;
        QTest::newRow("user name only") << "lines/line7" << "http://u@h.test" << false;
        QTest::newRow("path") << "lines/line2" << "https://h.test/base" << false;
        QTest::newRow("query") << "hosts/teacher_api" << "http://h.test?x=1" << false;
        QTest::newRow("fragment") << "hosts/log_track" << "https://h.test#frag" << false;
        // The fragment is present but has no text, so asking whether its text is empty would let
        // this value through.
        QTest::newRow("empty fragment") << "hosts/web" << "http://h.test#" << false;
        // A path is accepted for this key, while the next row shows that a query is still refused
        // for it.
        QTest::newRow("base path where one is needed") << "hosts/dev_web" << "http://h.test/dev/base" << true;
        QTest::newRow("query where a base path is allowed") << "hosts/dev_web" << "http://h.test/dev?x=1" << false;
        // A site may come without a scheme. A URL parser given this text as it stands would take
        // "h.test" for the scheme and 8080 for the path.
        QTest::newRow("site: host and port") << "hosts/playback_site" << "h.test:8080" << true;
        QTest::newRow("site: path") << "hosts/player_site" << "h.test/x" << false;
        QTest::newRow("site: user info") << "hosts/member_site" << "https://u:p@h.test" << false;
        QTest::newRow("site: query") << "hosts/member_site" << "h.test?x=1" << false;
    }

    void hostValuesHoldNoMoreThanAHost()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        // The key is split at its first slash: "hosts/dev_web" gives section "hosts" and name
        // "dev_web".
        const QString section = key.section('/', 0, 0);
        const QString name = key.section('/', 1);
        // This must be set up before load, which gives the warning. Qt Test fails the row if the
        // message never comes, so it also proves that the warning names the key.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused \"" + QRegularExpression::escape(key) + "\""));
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        QVERIFY(config.load(write("hosts.ini", QStringLiteral("[%1]\n%2=%3\n").arg(section, name, value).toUtf8())));
        // The row picks its getter by key at run time, so a new key in the table needs an entry
        // here as well.
        const QMap<QString, QString> read{{"lines/line0", config.lineHost(0)},
                                          {"lines/line1", config.lineHost(1)},
                                          {"lines/line2", config.lineHost(2)},
                                          {"lines/line7", config.lineHost(7)},
                                          {"hosts/teacher_api", config.teacherApiHost()},
                                          {"hosts/log_track", config.logTrackHost()},
                                          {"hosts/web", config.webHost()},
                                          {"hosts/dev_web", config.devWebHost()},
                                          {"hosts/playback_site", config.playbackSite()},
                                          {"hosts/player_site", config.playerSite()},
                                          {"hosts/member_site", config.memberSite()}};
        // Without this check a key missing from the map would read as empty, and a row expecting
        // refusal would pass without testing a getter.
        QVERIFY(read.contains(key));
        QCOMPARE(read.value(key).isEmpty(), !accepted);
        // A getter may return the whole value or just its tail, such as the host without the
        // scheme. The line above has already ruled out an empty result, which would match any
        // value.
        if (accepted)
            QVERIFY(value.endsWith(read.value(key)));
    }

    void missingFileLeavesEverythingEmpty()
    {
        // Earlier tests left hosts in the shared instance, so a failed load has to clear them and
        // not just return false.
        OrvelDeployConfig &config = OrvelDeployConfig::instance();
        QVERIFY(!config.load(TestSupport::testTmpDir() + "/nope.ini"));
        QCOMPARE(config.lineHost(0), QString());
        QCOMPARE(config.caFile(), QString());
    }

    void environmentNamesTheFile()
    {
        qputenv("TARVO_DEPLOY_CONFIG", "/somewhere/else.ini");
        QCOMPARE(OrvelDeployConfig::defaultPath(), QStringLiteral("/somewhere/else.ini"));
        // The variable is removed before the second comparison, which needs the default path
        // beside the executable.
        qunsetenv("TARVO_DEPLOY_CONFIG");
        QCOMPARE(OrvelDeployConfig::defaultPath(), QCoreApplication::applicationDirPath() + "/tarvo-deploy.ini");
    }
};

QTEST_MAIN(tst_OrvelDeployConfig)
#include "tst_orveldeployconfig.moc"
