/*
 * Writes settings and reads them back from three stores: user values in a file chosen by the role,
 * normal values under the data location, and launcher values in a file above the application
 * folder. Role and launcher path can be overridden for the whole process, so the tests put them
 * back. The default launcher path is checked before another test overrides it.
 */
#include <QtTest>

#include "TestSupport.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelIniValue.h"
#include "utils/OrvelRole.h"

#include <QDir>
#include <QFile>

class tst_OrvelIniValue : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, a failed one included, so a changed role does not reach the next.
    void cleanup() { OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT); }

    void appNameByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("teacher") << 0 << "teacher/student_quillam";
        QTest::newRow("student") << 1 << "student/student_quillam";
        QTest::newRow("admin") << 2 << "admin/student_quillam";
        // A role without a name of its own falls back to the teacher's.
        QTest::newRow("other") << 7 << "teacher/student_quillam";
    }
    void appNameByRole()
    {
        QFETCH(int, role);
        QFETCH(QString, name);
        OrvelHelper::setRoleTypeForTesting(role);
        QCOMPARE(OrvelIniValue::getAppName(), name);
    }

    void userValuesAreKeptPerEdition()
    {
        QCOMPARE(OrvelIniValue::getUserValue("login/info", "none").toString(), QStringLiteral("none"));
        // The quotes and braces of the JSON text have to survive the escaping of the settings
        // file.
        OrvelIniValue::setUserValue("login/info", "{\"username\":\"s\"}");
        QCOMPARE(OrvelIniValue::getUserValue("login/info").toString(), QStringLiteral("{\"username\":\"s\"}"));
        // Written at once, under organisation tarvo and the edition's application name.
        const QString file = QDir::homePath() + "/.config/tarvo/student/student_quillam.conf";
        // The slash in the application name becomes a folder, "student/", below the organisation.
        // This is where QSettings keeps native user settings on Unix.
        QVERIFY2(QFile::exists(file), qPrintable(file));

        OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
        // The new role leads to another file, so the student's value is not found. The name has to
        // be worked out at each call for this to hold.
        QVERIFY(!OrvelIniValue::getUserValue("login/info").isValid());
    }

    void normalConfigPath()
    {
        QCOMPARE(OrvelIniValue::getNormalConfig(), OrvelHelper::getDataLocation() + "/config/2.0.4.0_config.ini");
        // A key that was never set gives an invalid QVariant, which callers can tell from a stored
        // empty string.
        QVERIFY(!OrvelIniValue::getNormalValue("devices/camera").isValid());
        OrvelIniValue::setNormalValue("devices/camera", "cam-1");
        QCOMPARE(OrvelIniValue::getNormalValue("devices/camera").toString(), QStringLiteral("cam-1"));
        QVERIFY(QFile::exists(OrvelIniValue::getNormalConfig()));
    }

    void launcherConfigBesideTheVersionFolders()
    {
        const QString expected = QDir(QCoreApplication::applicationDirPath() + "/..").absolutePath()
            + "/config/LaunchConfig.ini";
        QCOMPARE(OrvelIniValue::getLauncherConfig(), expected);
    }

    void launcherConfigWrite()
    {
        // The test does not make the app/config folder, so the write has to cope with its absence.
        const QString path = TestSupport::testTmpDir() + "/app/config/LaunchConfig.ini";
        OrvelIniValue::setLauncherConfigForTesting(path);
        OrvelIniValue::setLauncherValue("current", "2.0.4.0");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw text is compared: a key without a section lands under [General]. Carriage
        // returns are removed so that either line ending passes.
        QCOMPARE(QString::fromUtf8(f.readAll()).trimmed().split('\n').replaceInStrings("\r", ""),
                 QStringList({"[General]", "current=2.0.4.0"}));
        f.close();

        // A second write replaces the value and keeps other entries.
        {
            // The inner scope matters: the QSettings destructor writes the extra entry to the file
            // before the next launcher write begins.
            QSettings other(path, QSettings::IniFormat);
            other.setValue("extra/key", "kept");
        }
        OrvelIniValue::setLauncherValue("current", "2.0.5.0");
        QSettings check(path, QSettings::IniFormat);
        QCOMPARE(check.value("current").toString(), QStringLiteral("2.0.5.0"));
        QCOMPARE(check.value("extra/key").toString(), QStringLiteral("kept"));
        OrvelIniValue::setLauncherConfigForTesting(QString());
    }
};

QTEST_MAIN(tst_OrvelIniValue)
#include "tst_orveliniValue.moc"
