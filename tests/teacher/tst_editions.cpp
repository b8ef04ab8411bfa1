// The two editions as programs: bin/tarvo and bin/tarvo-teacher run side by side for one user,
// each with its own single-instance guard and data root, named by the edition and not by the
// program's file name; the role is fixed before the application object exists.
#include "TestSupport.h"

#include "QtSingleApplication.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelVersion.h"

#include <QProcess>
#include <QtTest>

#include <memory>

class tst_editions : public QObject
{
    Q_OBJECT
private slots:
    void roleCannotChangeOnceTheApplicationExists();
    void editionsRunSideBySide();

private:
    std::unique_ptr<QProcess> start(const QString &program);
    static bool waitFor(const std::function<bool()> &condition, QProcess *alive);
    static QString dataRoot(const QString &edition)
    {
        return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + '/' + edition;
    }
    static QString normalConfig(const QString &edition)
    {
        return dataRoot(edition) + "/config/" + QString::fromLatin1(orvelVersion()) + "_config.ini";
    }
};

std::unique_ptr<QProcess> tst_editions::start(const QString &program)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(program, QStringList());
    return p;
}

bool tst_editions::waitFor(const std::function<bool()> &condition, QProcess *alive)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (condition())
            return true;
        if (alive && alive->state() != QProcess::Running)
            return false;
        QTest::qWait(50);
    }
    return false;
}

void tst_editions::roleCannotChangeOnceTheApplicationExists()
{
    QCOMPARE(OrvelHelper::getRoleType(), 1);
    QVERIFY(!OrvelHelper::fixEditionRole(0));
    QCOMPARE(OrvelHelper::getRoleType(), 1);
    QCOMPARE(OrvelHelper::getEditionName(), QStringLiteral("tarvo"));
    OrvelHelper::setRoleTypeForTesting(0);
    QCOMPARE(OrvelHelper::getEditionName(), QStringLiteral("tarvo-teacher"));
    OrvelHelper::setRoleTypeForTesting(1);
}

void tst_editions::editionsRunSideBySide()
{
    const QString bin = TestSupport::binaryDir() + "/bin/";
    auto teacher = start(bin + "tarvo-teacher");
    QVERIFY(teacher->waitForStarted());
    QVERIFY2(waitFor([] { return QFileInfo::exists(QtSingleApplication::serverPath("tarvo-teacher")); }, teacher.get()),
             "the teacher edition never started serving");
    QVERIFY(waitFor([&] { return QFileInfo::exists(normalConfig("tarvo-teacher")); }, teacher.get()));
    QVERIFY(!QFileInfo::exists(QtSingleApplication::serverPath("tarvo")));

    // The student edition is not stopped by the teacher's guard, and keeps its own folder.
    auto student = start(bin + "tarvo");
    QVERIFY(student->waitForStarted());
    QVERIFY2(waitFor([] { return QFileInfo::exists(QtSingleApplication::serverPath("tarvo")); }, student.get()),
             "the student edition did not run beside the teacher edition");
    QVERIFY(waitFor([&] { return QFileInfo::exists(normalConfig("tarvo")); }, student.get()));
    QCOMPARE(teacher->state(), QProcess::Running);

    // An installed teacher program named "tarvo" is still the teacher edition: the running
    // teacher takes it over, the student goes on.
    const QString installed = TestSupport::testTmpDir() + "/install/2.0.4.0";
    QVERIFY(QDir().mkpath(installed));
    QVERIFY(QFile::copy(bin + "tarvo-teacher", installed + "/tarvo"));
    QFile::setPermissions(installed + "/tarvo", QFile::permissions(bin + "tarvo-teacher"));
    QFile::copy(bin + "tarvo-deploy.ini", installed + "/tarvo-deploy.ini");
    auto second = start(installed + "/tarvo");
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(teacher->state(), QProcess::Running);
    QCOMPARE(student->state(), QProcess::Running);

    for (QProcess *p : {teacher.get(), student.get()}) {
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

QTEST_MAIN(tst_editions)
#include "tst_editions.moc"
