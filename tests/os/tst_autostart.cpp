// Start at login: the autostart entry written for a program path reads back as exactly that path,
// whatever characters the path holds, and passes the desktop's own validator.
#include "AutoStartEntry.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Checks AutoStartEntry against a real desktop file, under the entry name Orvel in the user's
// configuration folder. init() removes that entry before each row, so no row sees what the last
// one wrote. Some tests go through write() and read the entry back, others put raw content in its
// place to see what isEnabled() turns down, and the last group gives command lines straight to
// parseExec() without a file.
class TestAutoStart : public QObject
{
    Q_OBJECT
private slots:
    void init() { AutoStartEntry::remove(QStringLiteral("Orvel")); }

    void pathsSurviveTheEntry_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/opt/tarvo/wendro";
        QTest::newRow("blank") << "/home/a b/tarvo app/wendro";
        // In an Exec line a percent sign starts a field code, so each one in a path has to be
        // written doubled and halved again on reading.
        QTest::newRow("percent") << "/home/x/100%u/%%/wendro";
        // Quotes, dollars and backticks are special inside a quoted Exec argument and need a
        // backslash to stay part of the path.
        QTest::newRow("quote and dollar") << "/home/x/\"q\"/$HOME/`id`/wendro";
        QTest::newRow("backslash") << "/home/x/back\\slash/wendro";
        QTest::newRow("non-ascii") << QString::fromUtf8("/home/学生/课堂/wendro");
    }
    void pathsSurviveTheEntry()
    {
        QFETCH(QString, program);
        QVERIFY(AutoStartEntry::write(QStringLiteral("Orvel"), program));
        const QString entry = AutoStartEntry::entryPath(QStringLiteral("Orvel"));
        QCOMPARE(entry, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                            + "/autostart/Orvel.desktop");
        QCOMPARE(AutoStartEntry::readProgram(QStringLiteral("Orvel")), program);
        QVERIFY(AutoStartEntry::isEnabled(QStringLiteral("Orvel"), program));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished(20000));
        // Output counts as a failure too, so a mere warning with exit code 0 does not pass.
        const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
    }

    void onlyTheExactProgramCounts()
    {
        QVERIFY(AutoStartEntry::write(QStringLiteral("Orvel"), QStringLiteral("/opt/Tarvo/wendro")));
        // Paths are compared with regard to case, and the next check shows that a longer name with
        // the same beginning does not match either.
        QVERIFY(!AutoStartEntry::isEnabled(QStringLiteral("Orvel"), QStringLiteral("/opt/tarvo/wendro")));
        QVERIFY(!AutoStartEntry::isEnabled(QStringLiteral("Orvel"), QStringLiteral("/opt/Tarvo/wendro2")));
        QVERIFY(AutoStartEntry::remove(QStringLiteral("Orvel")));
        QVERIFY(!QFile::exists(AutoStartEntry::entryPath(QStringLiteral("Orvel"))));
        QVERIFY(!AutoStartEntry::isEnabled(QStringLiteral("Orvel"), QStringLiteral("/opt/Tarvo/wendro")));
        // Removing an entry that is not there counts as success, which init() also meets on a
        // clean start.
        QVERIFY(AutoStartEntry::remove(QStringLiteral("Orvel"))); // nothing left to remove
    }

    void hiddenOrForeignEntriesAreOff_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nName=tarvo\nExec=/opt/t/wendro\n"
                                              "Hidden=true\n");
        // The program is the right one, but an entry that passes it arguments does not count as
        // this program's autostart.
        QTest::newRow("arguments") << QByteArray("[Desktop Entry]\nType=Application\nName=t\nExec=/opt/t/wendro -x\n");
        QTest::newRow("other group") << QByteArray("[Desktop Action x]\nExec=/opt/t/wendro\n");
        QTest::newRow("no exec") << QByteArray("[Desktop Entry]\nType=Application\nName=t\n");
    }
    void hiddenOrForeignEntriesAreOff()
    {
        QFETCH(QByteArray, content);
        // Written directly, since the test needs content of its own choosing at the entry's path.
        QVERIFY(!TestSupport::writeFile(AutoStartEntry::entryPath(QStringLiteral("Orvel")), content).isEmpty());
        QVERIFY(!AutoStartEntry::isEnabled(QStringLiteral("Orvel"), QStringLiteral("/opt/t/wendro")));
    }

    void fieldCodesAndEscapesParse_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("field code dropped") << "/bin/x %U" << QStringList{"/bin/x"};
        QTest::newRow("double percent") << "/bin/100%%" << QStringList{"/bin/100%"};
        QTest::newRow("quoted blank") << "\"/a b/x\" y" << QStringList{"/a b/x", "y"};
        // Two layers are undone in turn. The text holds two backslashes before the inner quote;
        // the first layer makes them one, and the second turns backslash and quote into a plain
        // quote. In the next row four backslashes become two and then one.
        QTest::newRow("escaped quote") << "\"/a\\\\\"b\"" << QStringList{"/a\"b"};
        QTest::newRow("escaped backslash") << "\"/a\\\\\\\\b\"" << QStringList{"/a\\b"};
    }
    void fieldCodesAndEscapesParse()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, args);
        QCOMPARE(AutoStartEntry::parseExec(exec), args);
    }
};

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
