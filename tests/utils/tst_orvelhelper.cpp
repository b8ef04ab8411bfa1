/*
 * Checks the helper functions through real files and tables of exact results: cache folders,
 * digests, screen scale, speed and duration texts, stored options, and the names and bounds of
 * cached files. Qt Test runs the slots in the order they are declared, and that order counts. The
 * first test needs a data location where no cache folder exists yet, and the options test needs
 * options that nobody has set. Role, options and environment variables are shared by the whole
 * process, so a change made in one test can reach the next.
 */
#include <QtTest>

#include "TestSupport.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSettings>

class tst_OrvelHelper : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first test: the folder getters create what they return, so an earlier call to
    // one of them would break the check that the cache folder is absent.
    void cacheTreeIsCreatedOnFirstUse()
    {
        const QString root = OrvelHelper::getDataLocation();
        // The root has no slash at its end while the folder getters return one, so joining
        // differs: root needs "/cache", a folder takes the bare file name.
        QVERIFY(!root.endsWith(QLatin1Char('/')));
        QVERIFY(!QDir(root + "/cache").exists());

        QCOMPARE(OrvelHelper::getCachePath(), root + "/cache/");
        QVERIFY(QDir(root + "/cache").exists());

        const QString cache = root + "/cache/";
        // Building the list calls every getter once, so the folders have been made by the time the
        // loop looks for them.
        const QList<QPair<QString, QString>> folders{
            {OrvelHelper::getTempPath(), cache + "temp/"},
            {OrvelHelper::getLogPath(), cache + "log/"},
            {OrvelHelper::getUploadedLogPath(), cache + "log/uploaded/"},
            {OrvelHelper::getMaterialsPath(), cache + "materials/"},
            {OrvelHelper::getUpdatePath(), cache + "materials/update/"},
            {OrvelHelper::getVideoPath(), cache + "materials/video/"},
            {OrvelHelper::getVoicePath(), cache + "materials/voice/"},
            {OrvelHelper::getAnimationPath(), cache + "materials/animation/dist/"},
        };
        for (const auto &f : folders) {
            QCOMPARE(f.first, f.second);
            QVERIFY2(QDir(f.second).exists(), qPrintable(f.second));
        }
        QCOMPARE(OrvelHelper::getAnimationIndex(), cache + "materials/animation/dist/index.html");
        // The getter makes the folder around the index page but not the page itself, so callers
        // must check for the file.
        QVERIFY(!QFile::exists(OrvelHelper::getAnimationIndex()));
    }

    void makeDirPathKeepsTrailingSlash()
    {
        // The slash at the end marks "b" as a folder too. Several levels are missing here and have
        // to be made in one call.
        const QString base = TestSupport::testTmpDir() + "/mk/a/b/";
        QCOMPARE(OrvelHelper::makeDirPath(base), base);
        QVERIFY(QDir(base).exists());
        // A bare name has no folder to anchor it: nothing is created.
        QCOMPARE(OrvelHelper::makeDirPath("plainname"), QStringLiteral("plainname"));
        // The bare name would resolve against the current directory, so that is where a stray
        // folder would show up.
        QVERIFY(!QDir("plainname").exists());
    }

    void fileMd5()
    {
        // The order of the checks matters, because checkFileMd5 deletes a file whose digest does
        // not match: the matching check comes first, the failing one last.
        const QString dir = TestSupport::testTmpDir() + "/md5/";
        QDir().mkpath(dir);
        // Larger than one 4096-byte block and not a multiple of it.
        QByteArray data;
        // 10000 is 2 * 4096 + 1808, so the last read fills only part of a block; hashing the stale
        // rest of the buffer would change the digest.
        for (int i = 0; i < 10000; ++i)
            data.append(char(i * 7));
        const QString full = TestSupport::writeFile(dir + "full.bin", data);
        const QString empty = TestSupport::writeFile(dir + "empty.bin", QByteArray());
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());

        QCOMPARE(OrvelHelper::getFileMd5(full), expected);
        // An empty file gives an empty string and not the digest of zero bytes. A missing file
        // gives the same, so the result alone cannot tell the two apart.
        QCOMPARE(OrvelHelper::getFileMd5(empty), QString());
        QCOMPARE(OrvelHelper::getFileMd5(dir + "missing.bin"), QString());

        QVERIFY(OrvelHelper::checkFileMd5(full, expected));
        QVERIFY(QFile::exists(full));
        QVERIFY(!OrvelHelper::checkFileMd5(dir + "missing.bin", expected));
        // Upper-case digests never match: the file is taken as damaged and removed.
        QVERIFY(!OrvelHelper::checkFileMd5(full, expected.toUpper()));
        QVERIFY(!QFile::exists(full));
        // An empty file matches only an empty digest.
        QVERIFY(OrvelHelper::checkFileMd5(empty, QString()));
        // The file is still there because the check above matched; this mismatch is what removes
        // it.
        QVERIFY(!OrvelHelper::checkFileMd5(empty, expected));
        QVERIFY(!QFile::exists(empty));
    }

    void textMd5()
    {
        QCOMPARE(OrvelHelper::getMd5("123456"), QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
        // Empty text does have a digest, unlike an empty file in getFileMd5.
        QCOMPARE(OrvelHelper::getMd5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    }

    // The scale is based on 96 dpi: 120 / 96 = 1.25 and 168 / 96 = 1.75. It is not the bare
    // quotient, since 105 / 96 is about 1.09 and must still give 1.0. A dpi of 0 counts as unknown
    // and gives 1.0, as a scale of 0 would shrink sizes to nothing.
    void dpiScale_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("96") << 96.0 << 1.0;
        QTest::newRow("missing") << 0.0 << 1.0;
        QTest::newRow("105") << 105.0 << 1.0;
        QTest::newRow("120") << 120.0 << 1.25;
        QTest::newRow("144") << 144.0 << 1.5;
        QTest::newRow("168") << 168.0 << 1.75;
        QTest::newRow("192") << 192.0 << 2.0;
    }
    void dpiScale()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QCOMPARE(OrvelHelper::dpiScaleFromDpi(dpi), scale);
    }

    void dpiScaleFollowsForcedFontDpi()
    {
        // The variable is set while the application is already running, so the getter has to look
        // at it when called. 144 / 96 gives 1.5.
        qputenv("QT_FONT_DPI", "144");
        QCOMPARE(OrvelHelper::getDpiScale(), 1.5);
        qunsetenv("QT_FONT_DPI");
    }

    // Units change at exact powers of 1024: 1023 is still bytes, 1024 is already 1.00 KB, and 1536
    // / 1024 gives 1.50. A negative speed is shown as zero.
    void formatSpeed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << -5.0 << "0.00 Bytes/S";
        QTest::newRow("zero") << 0.0 << "0.00 Bytes/S";
        QTest::newRow("1023") << 1023.0 << "1023.00 Bytes/S";
        QTest::newRow("1024") << 1024.0 << "1.00 KB/S";
        QTest::newRow("1536") << 1536.0 << "1.50 KB/S";
        QTest::newRow("1MB") << 1048576.0 << "1.00 MB/S";
        QTest::newRow("1GB") << 1073741824.0 << "1.00 GB/S";
    }
    void formatSpeed()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(OrvelHelper::formatSpeed(value), text);
    }

    // Parts that are zero are left out: 3605 is 3600 + 5 and has no "0m" between. 90061 is 86400 +
    // 3600 + 60 + 1 and shows all four units. Zero and negative input would leave no part at all,
    // so they give "0s".
    void formatDuration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << -3 << "0s";
        QTest::newRow("0") << 0 << "0s";
        QTest::newRow("59") << 59 << "59s";
        QTest::newRow("60") << 60 << "1m";
        QTest::newRow("3605") << 3605 << "1h 5s";
        QTest::newRow("3725") << 3725 << "1h 2m 5s";
        QTest::newRow("86400") << 86400 << "1d";
        QTest::newRow("90061") << 90061 << "1d 1h 1m 1s";
    }
    void formatDuration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(OrvelHelper::formatDuration(seconds), text);
    }

    void optionsDefaultsAndLanguageWrite()
    {
        // The defaults have to be read before the setters below run, since the values are stored
        // in a file.
        QCOMPARE(OrvelHelper::getCaptureMode(), 0);
        QCOMPARE(OrvelHelper::getFaceStickerStatus(), false);
        QCOMPARE(OrvelHelper::getLanguage(), QStringLiteral("ZH_CN"));
        // The default was written into the file.
        QSettings file(OrvelIniValue::getNormalConfig(), QSettings::IniFormat);
        // A separate QSettings on the path from OrvelIniValue sees the value, so the helper keeps
        // its options in that same file.
        QCOMPARE(file.value("app/language").toString(), QStringLiteral("ZH_CN"));

        // The new values differ from the defaults, so a setter that stored nothing would be
        // noticed.
        OrvelHelper::setCaptureMode(3);
        OrvelHelper::setFaceStickerStatus(true);
        OrvelHelper::setLanguage("EN_US");
        QCOMPARE(OrvelHelper::getCaptureMode(), 3);
        QCOMPARE(OrvelHelper::getFaceStickerStatus(), true);
        QCOMPARE(OrvelHelper::getLanguage(), QStringLiteral("EN_US"));
    }

    void constantsAndRole()
    {
        // Without an override the role is 1, the student; the teacher is 0.
        QCOMPARE(OrvelHelper::getRoleType(), 1);
        QCOMPARE(OrvelHelper::getSource(), QStringLiteral("15"));
        QCOMPARE(OrvelHelper::getAutoRunName(), QStringLiteral("Orvel"));
        OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
        QCOMPARE(OrvelHelper::getRoleType(), 0);
        // The role is shared by the whole process, so it is put back for the tests that follow.
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    }

    void localIpIsIpv4()
    {
        const QHostAddress address(OrvelHelper::getLocalIp());
        // Text that is no address, an empty string included, leaves QHostAddress with an unknown
        // protocol, so this also fails when no address was found.
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
    }

    void systemInfoShape()
    {
        // The values differ between machines, so only the labels and their order are fixed. Just
        // the architecture must not be empty.
        QVERIFY(QRegularExpression("^version:.*, production name:.*, kernel version:.*, cpu architecture:.+$")
                    .match(OrvelHelper::getSystemInfo())
                    .hasMatch());
    }

    void cacheFileNameIsDerived_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("ending");
        QTest::newRow("plain") << "https://h/a.png" << "png" << ".png";
        QTest::newRow("traversal in url") << "https://h/../../etc/passwd" << "png" << ".png";
        // Slashes and dots are dropped from the suffix, which leaves "x".
        QTest::newRow("hostile suffix") << "https://h/x" << "/../../x" << ".x";
        QTest::newRow("no suffix") << "https://h/x" << "" << "";
    }
    void cacheFileNameIsDerived()
    {
        QFETCH(QString, source);
        QFETCH(QString, suffix);
        QFETCH(QString, ending);
        const QString name = OrvelHelper::cacheFileName(source, suffix);
        // Forty hex digits and at most one short suffix leave no room for a slash or "..", so the
        // name cannot lead out of the folder it is appended to.
        QVERIFY(QRegularExpression("^[0-9a-f]{40}(\\.[a-z0-9]{1,8})?$").match(name).hasMatch());
        QVERIFY(name.endsWith(ending));
        QVERIFY(OrvelHelper::isInsideFolder(OrvelHelper::getTempPath() + name, OrvelHelper::getTempPath()));
        // The same input must give the same name again, or a file cached earlier would never be
        // found.
        QCOMPARE(OrvelHelper::cacheFileName(source, suffix), name);
    }

    void insideFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("child") << "/c/temp/a.png" << true;
        QTest::newRow("deep") << "/c/temp/x/a.png" << true;
        // The text begins with the folder but resolves to /c/a.png, so the path must be cleaned
        // before it is compared.
        QTest::newRow("dotdot") << "/c/temp/../a.png" << false;
        // Comparing with "/c/temp" without its slash would take this sibling for a child.
        QTest::newRow("sibling prefix") << "/c/temp2/a.png" << false;
        QTest::newRow("folder itself") << "/c/temp/" << false;
        QTest::newRow("empty") << "" << false;
    }
    void insideFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(OrvelHelper::isInsideFolder(path, "/c/temp/"), inside);
    }
};

QTEST_MAIN(tst_OrvelHelper)
#include "tst_orvelhelper.moc"
