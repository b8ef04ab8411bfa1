/*
 * Writes config files byte by byte into a temporary folder and checks three stages: the raw text
 * read after "current=", whether a name may serve as a folder name, and the status and path that
 * load makes of both. Reading does not judge the value: "2.0\t4" is handed over as it stands, and
 * load then answers NoVersion for it. The temporary folder lasts for the whole test object, so a
 * test has to write or remove the config it depends on.
 */
#include <QtTest>

#include "LaunchConfig.h"
#include "TestSupport.h"

#include <climits>
#include <sys/stat.h>

// Reading the launch config and choosing the version folder, on real files.
class tst_launchconfig : public QObject
{
    Q_OBJECT

private:
    // One folder for all tests and rows, deleted together with the test object. The X characters
    // are replaced to give a unique name.
    QTemporaryDir m_dir {TestSupport::testTmpDir() + QStringLiteral("/config-XXXXXX")};

    std::string folder() const { return m_dir.path().toStdString(); }

    void writeConfig(const QByteArray &content)
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config")));
        QFile file(m_dir.filePath(QStringLiteral("config/LaunchConfig.ini")));
        // Opened without text mode, so line ends reach the disk as given, and truncated so that
        // nothing of a longer earlier config remains.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    std::string configPath() const { return folder() + "/config/LaunchConfig.ini"; }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    // The rows fix the parsing rules: the first line that contains "current=" decides, the rest of
    // that line is the value, and quotes, spaces and the line end are dropped from it.
    void readCurrentVersion_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("version");

        // Put before the key's line, directly before the key and into the value, so that a line
        // cut or split at fewer than 2000 characters would show.
        const QByteArray longText(2000, 'x');
        QTest::newRow("section line first") << QByteArray("[General]\ncurrent=2.0.4\n") << QByteArray("2.0.4");
        QTest::newRow("quoted value") << QByteArray("[General]\ncurrent=\"2.0.4\"\n") << QByteArray("2.0.4");
        QTest::newRow("spaces removed") << QByteArray("current= 2.0 .4 \n") << QByteArray("2.0.4");
        // The key is matched together with its equals sign, so this counts as a file without the
        // key.
        QTest::newRow("space before = does not match") << QByteArray("current = 2.0.4\n") << QByteArray();
        QTest::newRow("first match wins") << QByteArray("current=1.0\ncurrent=2.0\n") << QByteArray("1.0");
        // The search ends at the first match; the empty value is not replaced by the 2.0 below it.
        QTest::newRow("first match wins even when empty") << QByteArray("current=\ncurrent=2.0\n") << QByteArray();
        // The key is found inside a line, not only at its start: "recurrent=3.0" contains
        // "current=3.0" and comes first.
        QTest::newRow("longer key ending in the key") << QByteArray("recurrent=3.0\ncurrent=2.0\n") << QByteArray("3.0");
        QTest::newRow("last line without line end") << QByteArray("[General]\ncurrent=2.0.4") << QByteArray("2.0.4");
        QTest::newRow("CRLF") << QByteArray("[General]\r\ncurrent=2.0.4\r\nother=1\r\n") << QByteArray("2.0.4");
        QTest::newRow("CRLF last line") << QByteArray("[General]\r\ncurrent=2.0.4\r\n") << QByteArray("2.0.4");
        QTest::newRow("tab kept inside the value") << QByteArray("current=2.0\t4\n") << QByteArray("2.0\t4");
        QTest::newRow("no key") << QByteArray("[General]\nother=1\n") << QByteArray();
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("long line before") << longText + "\ncurrent=2.0\n" << QByteArray("2.0");
        QTest::newRow("key after a long prefix") << longText + "current=2.0\n" << QByteArray("2.0");
        QTest::newRow("long value") << "current=" + longText + "\n" << longText;
    }

    void readCurrentVersion()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, version);
        writeConfig(content);

        // A value left over from before shows that the name is overwritten, also where the result
        // is empty.
        std::string name = "stale";
        // True means that the file could be read, not that a version was found; the rows without
        // the key expect true and an empty name.
        QVERIFY(LaunchConfig::readCurrentVersion(configPath(), name));
        QCOMPARE(QByteArray::fromStdString(name), version);
    }

    void readCurrentVersionMissingFile()
    {
        std::string name = "stale";
        QVERIFY(!LaunchConfig::readCurrentVersion(folder() + "/config/missing.ini", name));
        QVERIFY(name.empty());
    }

    // Only a regular file is read, without blocking, and only its beginning: a config linked to
    // /dev/zero once grew without end and a FIFO held the start forever.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("FIFO without writer") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a FIFO") << "fifo link";
    }

    // Puts something other than a regular file at the config path. Reading has to fail and clear
    // the name, and load reports the same status as for a missing file.
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config")));
        const QByteArray path = QByteArray::fromStdString(configPath());
        const QByteArray fifo = QByteArray::fromStdString(folder()) + "/pipe";
        // Covers every kind at once: remove takes a file, a FIFO or a link without touching the
        // link's target, and removeRecursively takes a folder. Calls that do not apply fail
        // without effect.
        const auto clear = [&] {
            QFile::remove(path);
            QDir(path).removeRecursively();
            QFile::remove(fifo);
        };
        // An earlier test may have left a regular config here, and creating the link, FIFO or
        // folder needs the path to be free.
        clear();
        // Runs also when a check returns early, so that later tests can write a regular config
        // again.
        const auto cleanup = qScopeGuard(clear);
        if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "fifo") {
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
        }
        std::string name = "stale";
        QVERIFY(!LaunchConfig::readCurrentVersion(configPath(), name));
        QVERIFY(name.empty());
        LaunchConfig config;
        QCOMPARE(config.load(folder()), LaunchConfig::Status::FileMissing);
    }

    // The key counts within the first 64 kB only.
    void readsTheBeginningOnly()
    {
        // 7000 lines of 8 bytes make 56,000 bytes, which keeps the key inside the limit.
        QByteArray content = QByteArray("other=1\n").repeated(7000);  // 56 kB
        writeConfig(content + "current=2.0\n");
        std::string name;
        QVERIFY(LaunchConfig::readCurrentVersion(configPath(), name));
        QCOMPARE(QByteArray::fromStdString(name), QByteArray("2.0"));

        // 204,800 bytes come before the key, far past the limit. Reading still succeeds, with an
        // empty name as for a file without the key.
        content = QByteArray(200 * 1024, '#') + "\ncurrent=2.0\n";
        writeConfig(content);
        name = "stale";
        QVERIFY(LaunchConfig::readCurrentVersion(configPath(), name));
        QVERIFY(name.empty());
    }

    // A usable name is a single path component without control characters.
    void usableVersionName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("usable");

        QTest::newRow("version") << QByteArray("2.0.4") << true;
        QTest::newRow("dots inside") << QByteArray("v..2") << true;
        // Only "." and ".." have a special meaning as folder names; three dots are an ordinary
        // name.
        QTest::newRow("three dots") << QByteArray("...") << true;
        // These bytes lie above 0x7f and are negative in a signed char, so a plain comparison with
        // 0x20 would take them for control characters.
        QTest::newRow("non-ASCII") << QByteArray("版本2") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("slash") << QByteArray("2.0/4") << false;
        QTest::newRow("parent path") << QByteArray("../other") << false;
        QTest::newRow("absolute") << QByteArray("/usr/bin") << false;
        QTest::newRow("backslash") << QByteArray("..\\other") << false;
        QTest::newRow("tab") << QByteArray("2.0\t4") << false;
        QTest::newRow("carriage return") << QByteArray("2.0.4\r") << false;
        // The length is given because the literal contains a NUL; without it the array would end
        // at "2.0", which is usable.
        QTest::newRow("NUL") << QByteArray("2.0\0.4", 6) << false;
        QTest::newRow("DEL") << QByteArray("2.0\x7f") << false;
    }

    void usableVersionName()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, usable);
        QCOMPARE(LaunchConfig::isUsableVersionName(name.toStdString()), usable);
    }

    void load_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<QByteArray>("content");
        // Passed as int, so the enum needs no meta-type declaration to serve as a test column.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("version");

        const int loaded = int(LaunchConfig::Status::Loaded);
        const int noVersion = int(LaunchConfig::Status::NoVersion);
        QTest::newRow("version") << true << QByteArray("[General]\ncurrent=2.0.4\n") << loaded << QByteArray("2.0.4");
        QTest::newRow("missing file") << false << QByteArray() << int(LaunchConfig::Status::FileMissing) << QByteArray();
        QTest::newRow("no key") << true << QByteArray("[General]\n") << noVersion << QByteArray();
        QTest::newRow("dot dot") << true << QByteArray("current=..\n") << noVersion << QByteArray();
        QTest::newRow("path separator") << true << QByteArray("current=../../bin\n") << noVersion << QByteArray();
        QTest::newRow("control character") << true << QByteArray("current=2.0\t4\n") << noVersion << QByteArray();
        // Too long to be a path: refused whole rather than cut short.
        QTest::newRow("too long") << true << "current=" + QByteArray(PATH_MAX, 'v') + "\n"
                                  << int(LaunchConfig::Status::PathError) << QByteArray();
    }

    void load()
    {
        QFETCH(bool, writeFile);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QByteArray, version);
        // The row without a file has to delete it, since the rows before leave theirs in the
        // shared folder.
        if (writeFile)
            writeConfig(content);
        else
            QFile::remove(m_dir.filePath(QStringLiteral("config/LaunchConfig.ini")));

        LaunchConfig config;
        QCOMPARE(int(config.load(folder())), status);
        // A path is expected only with Loaded, for example the folder plus "/2.0.4"; with the
        // other statuses versionPath has to stay empty.
        const std::string expectedPath = version.isEmpty() ? std::string() : folder() + "/" + version.toStdString();
        QCOMPARE(QString::fromStdString(config.versionPath()), QString::fromStdString(expectedPath));
    }
};

QTEST_GUILESS_MAIN(tst_launchconfig)
#include "tst_launchconfig.moc"
