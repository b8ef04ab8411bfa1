#include <QtTest>

#include "DeployStandIn.h"
#include "StandInService.h"
#include "log/OrvelLogUploader.h"
#include "log/OrvelLogger.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

#include <QCryptographicHash>

// Earlier run folders go to the stand-in service after a sign-in, end to end: zipped on worker
// threads, sent as multipart forms, kept in "uploaded", deleted; the current run stays.
class tst_logupload : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;
    QString m_base;      // log folder
    QString m_uploaded;  // its "uploaded" folder
    // Faults are set on this full path, while requests are counted by the suffix below, so one
    // sent to another edition's path is counted too.
    const QString kApi = QStringLiteral("/new/NV1/Public/pcLogUpload");  // the student edition's
    const QString kSuffix = QStringLiteral("/Public/pcLogUpload");         // any edition's

    void put(const QString &path, const QByteArray &data)
    {
        // Creates missing parent folders, so nested names such as "im/action.log" need no extra
        // step. A failed check here leaves only this helper: the test is marked as failed, but its
        // caller goes on.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    // An earlier run folder with nested files, two of them named alike.
    QString makeRun(const QString &stamp)
    {
        // The stamp takes up the last 19 characters of the name, which sendsEarlierRuns relies on
        // when it reads the time back.
        const QString dir = m_base + QStringLiteral("tarvo-2.0.4.0-") + stamp;
        put(dir + "/action.log", "12:00:00:000  I  top action\r\n");
        put(dir + "/mqttMsg.log", "12:00:00:001  I  mqtt message {}\r\n");
        put(dir + "/im/action.log", "the IM engine's own action log\r\n");
        put(dir + "/crash/crash-77-11.txt", "Signal: 11 (SIGSEGV)\n");
        put(dir + "/agora.log", QByteArray(300000, 'a'));  // more than one block
        return dir;
    }

    // Returns lower-case hex, or an empty string when the file cannot be opened, which then
    // differs from the checksum of any archive received.
    static QString md5Of(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QCryptographicHash h(QCryptographicHash::Md5);
        h.addData(&f);
        return QString::fromLatin1(h.result().toHex());
    }

    // Gives -1 if the tool is missing, crashes or takes over 30 seconds, so comparing the result
    // with 0 covers those cases as well.
    static int runTool(const QString &tool, const QStringList &args, QByteArray *out = nullptr)
    {
        QProcess p;
        p.start(tool, args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // True means that an upload was started and reported its end, not that it succeeded: the
    // failure tests expect true as well. False means that nothing was started or no signal came
    // within a minute.
    bool uploadAll()
    {
        QSignalSpy done(&OrvelLogger::instance(), &OrvelLogger::onLoggerUploaded);
        if (!OrvelLogger::instance().checkUpload())
            return false;
        return done.wait(60000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
        OrvelUserInfo self;
        // The student edition sends this uid as "sid", the teacher edition sends the email below.
        self.uid = QStringLiteral("1001");
        self.email = QStringLiteral("amy@example.com");
        self.isSelf = true;
        OrvelSessionData::instance().addUser(self);
        // The first use of the logger creates the current run, which has to exist before the tests
        // look at what else is in the log folder.
        QVERIFY(!OrvelLogger::instance().getLogDir().isEmpty());
        m_base = OrvelHelper::getLogPath();
        m_uploaded = OrvelHelper::getUploadedLogPath();
    }

    void init()
    {
        // Clears the requests and faults of the test before, so each test can count from zero.
        QVERIFY(m_standin.reset());
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    }

    void nothingToSend()
    {
        // With the current run as the only folder there is nothing to upload. This has to run
        // before the tests that create earlier runs.
        QVERIFY(!OrvelLogger::instance().checkUpload());
        QVERIFY(QFileInfo(OrvelLogger::instance().getLogDir()).isDir());
        QCOMPARE(m_standin.requestsTo(kSuffix).size(), 0);
    }

    void sendsEarlierRuns()
    {
        const QString current = OrvelLogger::instance().getLogDir();
        qInfo("current run line");
        const QStringList runs = {makeRun("2026-01-02-03-04-05"), makeRun("2026-01-03-08-00-00")};
        QMap<QString, qint64> created;
        for (const QString &run : runs) {
            // Taken before the upload, since the folders are gone afterwards. Where the file
            // system records no creation time, the stamp in the name is expected instead, such as
            // "2026-01-02-03-04-05".
            QDateTime t = QFileInfo(run).birthTime();
            if (!t.isValid())
                t = QDateTime::fromString(run.right(19), "yyyy-MM-dd-hh-mm-ss");
            created.insert(QFileInfo(run).fileName() + ".zip", t.toSecsSinceEpoch());
        }

        QVERIFY(uploadAll());

        const auto requests = m_standin.requestsTo(kSuffix);
        QCOMPARE(requests.size(), 2);
        for (const auto &r : requests) {
            QCOMPARE(r.field("source"), QStringLiteral("15"));
            QCOMPARE(r.field("sid"), QStringLiteral("1001"));
            QCOMPARE(r.parts.size(), 4);  // appLog, sid, source, time
            QJsonObject file;
            // Finds the file part by its name, so the order of the form's parts does not matter.
            for (const auto &p : r.parts)
                if (p.toObject().value("name").toString() == "appLog")
                    file = p.toObject();
            const QString name = file.value("filename").toString();
            QVERIFY2(created.contains(name), qPrintable(name));
            QCOMPARE(r.field("time").toLongLong(), created.value(name));

            // The copy kept in "uploaded" is the archive that was sent, and a sound zip.
            const QString kept = m_uploaded + name;
            QCOMPARE(md5Of(kept), file.value("md5").toString());
            QByteArray test;
            // "-t" makes unzip check each entry against its stored checksum.
            QCOMPARE(runTool("unzip", {"-t", kept}, &test), 0);
            QByteArray listing;
            // "-Z1" lists just the names, one per line. They are sorted because the order in the
            // archive is not part of the check.
            QCOMPARE(runTool("unzip", {"-Z1", kept}, &listing), 0);
            QStringList entries = QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts);
            entries.sort();
            // Names are relative to the run folder, and both files called action.log must be
            // there: one packed without its subfolder would clash with the other.
            QCOMPARE(entries, QStringList({"action.log", "agora.log", "crash/crash-77-11.txt", "im/action.log",
                                           "mqttMsg.log"}));
            QByteArray agora;
            QCOMPARE(runTool("unzip", {"-p", kept, "agora.log"}, &agora), 0);
            QCOMPARE(agora, QByteArray(300000, 'a'));
        }
        for (const QString &run : runs) {
            QVERIFY(!QFileInfo::exists(run));
            // The archive made beside the run folder must be gone too; the copy in "uploaded" is
            // the one that stays.
            QVERIFY(!QFileInfo::exists(run + ".zip"));
        }
        // The current run is neither sent nor touched, and keeps logging.
        QCOMPARE(OrvelLogger::instance().getLogDir(), current);
        QFile log(current + "action.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("current run line"));
        // The path ends in a slash, so that is cut off to get the archive name that would lie
        // beside the folder.
        QVERIFY(!QFileInfo::exists(current.chopped(1) + ".zip"));
    }

    void teacherEditionSendsEmail()
    {
        // This edition identifies the user by email and has its own source number; "sid" must be
        // missing or empty. init() switches back to the student role.
        OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
        makeRun("2026-02-01-10-00-00");
        QVERIFY(uploadAll());
        const auto requests = m_standin.requestsTo(kSuffix);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().field("email"), QStringLiteral("amy@example.com"));
        QCOMPARE(requests.first().field("source"), QStringLiteral("16"));
        QVERIFY(requests.first().field("sid").isEmpty());
    }

    void sentBeforeIsDeleted()
    {
        const QString run = makeRun("2026-03-01-10-00-00");
        // A file of this name in "uploaded" marks the run as sent. Its content is no real archive,
        // so the name alone decides.
        put(m_uploaded + QFileInfo(run).fileName() + ".zip", "sent earlier");
        // False because no upload is left to do, yet the folder is already deleted when the call
        // returns.
        QVERIFY(!OrvelLogger::instance().checkUpload());
        QVERIFY(!QFileInfo::exists(run));
        QCOMPARE(m_standin.requestsTo(kSuffix).size(), 0);
    }

    // Whatever goes wrong, the folder stays for the next sign-in, which then sends it.
    void failureKeepsFolder_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        // Each row fails at a different level: an error code inside the answer, an HTTP status, a
        // body that is not the expected answer, and a connection cut after 5 bytes.
        QTest::newRow("refused by the service") << QJsonObject{{"path", kApi}, {"errorCode", 500}, {"errorMsg", "busy"}};
        QTest::newRow("http error") << QJsonObject{{"path", kApi}, {"status", 503}};
        QTest::newRow("not an answer") << QJsonObject{{"path", kApi}, {"body", "<html>proxy</html>"}, {"contentType", "text/html"}};
        QTest::newRow("connection dropped") << QJsonObject{{"path", kApi}, {"closeAfterBytes", 5}};
    }

    void failureKeepsFolder()
    {
        QFETCH(QJsonObject, fault);
        const QString run = makeRun("2026-04-01-10-00-00");
        QVERIFY(m_standin.setFault(fault));
        QVERIFY(uploadAll());
        // Looks for a nested file, so a folder that was partly emptied would fail as well.
        QVERIFY(QFileInfo(run + "/im/action.log").isFile());
        QVERIFY(!QFileInfo::exists(m_uploaded + QFileInfo(run).fileName() + ".zip"));

        // Removes the fault, so the second attempt meets a working service and must send the same
        // folder.
        QVERIFY(m_standin.reset());
        QVERIFY(uploadAll());
        QVERIFY(!QFileInfo::exists(run));
        QVERIFY(QFileInfo::exists(m_uploaded + QFileInfo(run).fileName() + ".zip"));
        // All rows use the same run name. With this archive left in place, the next row's folder
        // would count as sent before and uploadAll would return false.
        QFile::remove(m_uploaded + QFileInfo(run).fileName() + ".zip");
    }

    // The archive cannot be made (its name leads nowhere): reported, nothing sent, the folder stays.
    void archiveCannotBeMade()
    {
        const QString run = makeRun("2026-06-01-10-00-00");
        // A link to a path in a folder that does not exist: opening it for writing follows the
        // link and fails, even for a user who may write anywhere.
        QVERIFY(QFile::link(m_base + "no-such-folder/x.zip", run + ".zip"));
        QVERIFY(uploadAll());
        QCOMPARE(m_standin.requestsTo(kSuffix).size(), 0);
        QVERIFY(QFileInfo(run + "/action.log").isFile());
        QFile::remove(run + ".zip");  // the failed archive is cleared away already
        // The run was never sent, so a later test would upload it and count one request too many.
        QVERIFY(QDir(run).removeRecursively());
    }

    // A log file that cannot be read (here it goes away after the folder was listed) fails the
    // packing: an archive without it would be sent and the folder, with the file, deleted.
    void unreadableLogFailsPacking()
    {
        const QString run = makeRun("2026-07-01-10-00-00");
        // Runs on every way out, including a failed QVERIFY, which returns early.
        const auto cleanup = qScopeGuard([&] {
            QFile::remove(run + ".zip");
            QDir(run).removeRecursively();
        });
        int asked = 0;
        // zipFolder calls this while it works. The first call removes a file that is already on
        // the list of files to pack.
        const auto takeAwayAgoraLog = [&] {
            if (asked++ == 0)
                QFile::remove(run + "/agora.log");
            return false;
        };
        QVERIFY(!OrvelLogUploader::zipFolder(run, run + ".zip", takeAwayAgoraLog));
        // More than one call shows that packing went on after the file was removed and did not
        // just stop at the first question.
        QVERIFY(asked > 1);
        QVERIFY(!QFileInfo::exists(run + "/agora.log"));
    }

    // A sign-in while an upload is in flight leaves that uploader alone: one upload per folder.
    void secondCheckKeepsRunningUploader()
    {
        const QString run = makeRun("2026-05-01-10-00-00");
        QVERIFY(m_standin.setFault(QJsonObject{{"path", kApi}, {"hang", true}}));
        QSignalSpy done(&OrvelLogger::instance(), &OrvelLogger::onLoggerUploaded);
        QVERIFY(OrvelLogger::instance().checkUpload());
        // Waits until the request has arrived and hangs, so the second check surely happens during
        // the upload.
        QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo(kSuffix).size(), 1, 20000);
        // Still true while the first upload runs. A second uploader would send the same folder
        // again and raise the final count to 2.
        QVERIFY(OrvelLogger::instance().checkUpload());
        QVERIFY(m_standin.releaseHangs());
        QVERIFY(done.wait(30000));
        QCOMPARE(m_standin.requestsTo(kSuffix).size(), 1);
    }
};

// No child process is started here, so the main function from this macro is enough. It creates the
// application before the test object and its members.
QTEST_MAIN(tst_logupload)
#include "tst_logupload.moc"
