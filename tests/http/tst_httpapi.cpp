#include <QtTest>

#include "DeployStandIn.h"
#include "OutcomeRecorder.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelHttpTiming.h"
#include "http/OrvelRequest.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>

#include <functional>

using Builder = std::function<QObject *()>;
// A test data column is stored through Qt's meta-type system, so std::function has to be declared
// to it before addColumn<Builder>() and QFETCH can compile. The macro must stay at global scope,
// outside the class.
Q_DECLARE_METATYPE(Builder)

// Every endpoint builder, read back from the stand-in's record: method, path, fields, time-out.
// Plus the URL rules: API base by edition and server line, line tests, web links, download time-outs.
class tst_HttpApi : public QObject
{
    Q_OBJECT

private:
    // One service for the whole run. Its record of requests grows until init() resets it.
    StandInService m_standin;
    // Path of the configuration with the made-up hosts. It is written once in initTestCase() and
    // loaded just by the tests that compare URLs and send nothing.
    QString m_fakeDeploy;

    static QString tmp(const QString &name) { return TestSupport::testTmpDir() + "/" + name; }

    static QString writeFile(const QString &name, const QByteArray &data)
    {
        return TestSupport::writeFile(tmp(name), data);
    }

    // The builders are handled as plain QObject pointers, so the time-out is found by trying both
    // request classes. No row expects -1, so a null pointer or another type fails the comparison
    // instead of passing by chance.
    static int timeoutOf(QObject *request)
    {
        if (auto *api = qobject_cast<OrvelRequest *>(request))
            return api->getTimeout();
        if (auto *file = qobject_cast<OrvelHttpFileRequest *>(request))
            return file->getTimeout();
        return -1;
    }

    // "name=value" per field as the stand-in decoded it, in the order it arrived; a file part
    // is "name@filename".
    static QStringList fieldsOf(const StandInService::Request &record)
    {
        QStringList out;
        if (!record.parts.isEmpty()) {
            for (const QJsonValue &value : record.parts) {
                const QJsonObject part = value.toObject();
                out << (part.contains("filename") ? part.value("name").toString() + "@" + part.value("filename").toString()
                                                  : part.value("name").toString() + "=" + part.value("value").toString());
            }
            return out;
        }
        // A GET is judged by its query and other methods by their form body, so fields sent in the
        // wrong place show up as a missing list.
        for (const auto &item : record.method == "GET" ? record.queryItems : record.form)
            out << item.first + "=" + item.second;
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));

        // Distinct made-up hosts for the URL rules (nothing is sent to them).
        m_fakeDeploy = tmp("fake-deploy.ini");
        // The file object is closed when this function returns, which writes out its buffer. The
        // tests that load the file later see it complete.
        QFile f(m_fakeDeploy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray ini = "[lines]\n";
        for (int line = 0; line < 7; ++line)
            ini += QByteArray("line") + QByteArray::number(line) + "=https://line" + QByteArray::number(line) + ".test\n";
        // Each key gets a different host, so taking the wrong key cannot pass unnoticed. dev_web
        // also has a path, which shows that "/base" must survive when a page path is appended.
        ini += "line7=http://10.0.0.7\nline7_teacher=http://10.0.0.70\n"
               "[hosts]\nteacher_api=http://tapi.test\ndev_api=http://dapi.test\nweb=http://web.test\n"
               "dev_web=http://devweb.test/base\nlog_track=https://log.test\n";
        f.write(ini);
    }

    void init() { QVERIFY(m_standin.reset()); }
    // Runs after each data row, also after a failed one. Without the last call, a test that loaded
    // the made-up hosts would leave later requests pointing at them.
    void cleanup()
    {
        OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
        OrvelHttpApi::lineIndex = 0;
        OrvelHttpTiming::setTimeoutScale(1.0);
        DeployStandIn::use(m_standin);
    }

    // Fills the table for builders(). Each row holds a function and not a finished request,
    // because the whole table is built before the first row runs; requests made here would exist
    // long before the row that checks them.
    void builders_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("timeout");

        // The lambdas use this object after the function has returned, so it has to be static. A
        // local one would leave them with a dangling pointer.
        static OrvelUserInfo user;
        user.uid = "30001";
        // Read from the helper, as the value depends on the machine that runs the test.
        const QString os = OrvelHelper::getSystemInfo();
        // Two dots on purpose: the uploadChatPic row expects file_name=a, so the name is cut at
        // the first dot and not at the last.
        const QString pic = writeFile("a.b.png", "picture");
        const QString zip = writeFile("run.zip", "zip");
        const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000);
        // The expected window comes from the function that bookedClassWindow() checks against
        // fixed dates. The row that uses it therefore only has to show that both numbers reach the
        // query.
        const QPair<qint64, qint64> window = OrvelHttpApi::bookedClassWindow(QDate::currentDate());
        // Seconds east of UTC, so a machine at UTC+8 expects gmt_offset=28800.
        const QString offset = QString::number(QDateTime::currentDateTime().offsetFromUtc());
        // The plus and ampersand would be damaged by a missing form encoding. The student and
        // teacher logins expect the hash, while requestUserLogin expects the password as typed,
        // where the two characters matter.
        const QString md5pw = OrvelHelper::getMd5("pa+ss&word");
        // No row changes the role or the line, so the teacher endpoints are expected under the
        // student prefix too. The teacher's own prefix is checked in apiBase().
        const QString b = "/new/NV1";

        // Keeps the order of the values equal to the order of the columns above, which Qt Test
        // requires. The Builder parameter also converts each lambda to the column's exact type.
        // Field lists must be written in ascending order of name, as that is how they arrive.
        auto row = [](const char *name, Builder builder, const QString &method, const QString &path,
                      const QStringList &fields, int timeout) {
            QTest::newRow(name) << builder << method << path << fields << timeout;
        };
        row("requestOrvelVersion", [] { return OrvelHttpApi::requestOrvelVersion(); }, "GET", b + "/Public/orvelVersion",
            {"type=15", "version=2.0.4.0"}, 0);
        // Two rows for one builder pin both values of its flags: false goes out as 0, true as 1.
        row("requestClassIo enter", [] { return OrvelHttpApi::requestClassIo("c1", false, false); }, "POST",
            b + "/PcClass/classIo", {"cid=c1", "io_type=0", "is_change=0", "source=15"}, 10000);
        row("requestClassIo leave", [] { return OrvelHttpApi::requestClassIo("c1", true, true); }, "POST",
            b + "/PcClass/classIo", {"cid=c1", "io_type=1", "is_change=1", "source=15"}, 10000);
        // The arguments and the sorted fields run in opposite order: 103 is the event_type and 2
        // the collect_type.
        row("requestEventCollect", [] { return OrvelHttpApi::requestEventCollect(103, 2, "{\"class_id\":\"7\"}"); },
            "POST", b + "/EventCollect/collect",
            {"collect_type=2", "event_dt={\"class_id\":\"7\"}", "event_type=103", "source=15"}, 10000);
        row("requestBannerList", [] { return OrvelHttpApi::requestBannerList(); }, "GET", b + "/Public/bannerList", {}, 0);
        row("requestFaceBeautyConfig", [] { return OrvelHttpApi::requestFaceBeautyConfig(); }, "GET",
            b + "/PcTeacher/getFaceBeautyConfig", {}, 0);
        // "<ms>" stands for a time in milliseconds that is known only when the request is made;
        // builders() checks its range and then swaps the mark in. A list goes out as one field per
        // entry with the index in the name.
        row("requestClassInfo", [] { return OrvelHttpApi::requestClassInfo("c9"); }, "GET", b + "/PcClass/classInfo",
            {"cid=c9", "client_local_ts=<ms>", "debug=0", "rtc_sdk_type_list[0]=2", "rtc_sdk_type_list[1]=5"}, 100000);
        row("requestOrvelNotice", [] { return OrvelHttpApi::requestOrvelNotice(); }, "GET", b + "/Public/orvelNotice", {},
            10000);
        row("requestAllNotice", [] { return OrvelHttpApi::requestAllNotice(); }, "GET", b + "/Public/allNotice", {}, 10000);
        row("requestBookedClass", [] { return OrvelHttpApi::requestBookedClass(1700000000); }, "GET",
            b + "/PcStudents/getBookedClass", {"date=1700000000", "gmt_offset=" + offset}, 0);
        row("requestBookedClassListNew", [] { return OrvelHttpApi::requestBookedClassListNew(); }, "GET",
            b + "/PcStudents/getBookedClassListNew",
            {"begin_time=" + QString::number(window.first), "end_time=" + QString::number(window.second),
             "gmt_offset=" + offset},
            0);
        row("requestStudentFastLandToken", [] { return OrvelHttpApi::requestStudentFastLandToken(); }, "GET",
            b + "/PcStudents/fastLandToken", {}, 10000);
        row("requestTeacherClassInfo", [] { return OrvelHttpApi::requestTeacherClassInfo("c2"); }, "GET",
            b + "/PcTeacher/getClassInfo", {"cid=c2"}, 0);
        // "<s>" works like "<ms>", but for whole seconds.
        row("requestScheduleByDay", [] { return OrvelHttpApi::requestScheduleByDay(); }, "GET",
            b + "/PcTeacher/getScheduleByDay", {"date=<s>"}, 0);
        row("requestCheckClock", [] { return OrvelHttpApi::requestCheckClock(); }, "GET", b + "/Teachers/checkClock",
            {"source=15"}, 10000);
        row("requestTeacherFastLandToken", [] { return OrvelHttpApi::requestTeacherFastLandToken(); }, "GET",
            b + "/PcTeacher/fastLandToken", {}, 10000);
        // The fields that sort after the rtc list in the student login. The teacher row is written
        // out in full because its source is 16 and not 15.
        const QStringList loginTail{"sdk_type=2", "source=15", "username=s+1@x.cn", "version=2.0.4.0"};
        row("requestStudentLogin", [] { return OrvelHttpApi::requestStudentLogin("s+1@x.cn", "pa+ss&word"); }, "POST",
            b + "/PcStudents/login",
            QStringList{"os=" + os, "password=" + md5pw, "rtc_sdk_type_list[0]=2", "rtc_sdk_type_list[1]=5"} + loginTail,
            15000);
        row("requestTeacherLogin", [] { return OrvelHttpApi::requestTeacherLogin("s+1@x.cn", "pa+ss&word"); }, "POST",
            b + "/PcTeacher/login",
            {"os=" + os, "password=" + md5pw, "rtc_sdk_type_list[0]=2", "rtc_sdk_type_list[1]=5", "sdk_type=2",
             "source=16", "username=s+1@x.cn", "version=2.0.4.0"},
            15000);
        row("requestUserLogin", [] { return OrvelHttpApi::requestUserLogin("admin", "pa+ss&word"); }, "POST",
            b + "/PcUser/login", {"account=admin", "password=pa+ss&word"}, 15000);
        // The user's uid goes out under the name tid here, but as user_id in
        // requestSaveChatContents.
        row("requestClickLike", [] { return OrvelHttpApi::requestClickLike("c3", &user); }, "POST",
            b + "/ClassRecords/clickLike", {"class_id=c3", "tid=30001"}, 10000);
        row("requestSaveFaceBeautySelected", [] { return OrvelHttpApi::requestSaveFaceBeautySelected("pink"); }, "POST",
            b + "/PcTeacher/saveFaceBeautySelected", {"filter_name=pink"}, 10000);
        row("requestSaveChatContents",
            [] { return OrvelHttpApi::requestSaveChatContents("c4", "hi & bye", "1", &user, "2"); }, "POST",
            b + "/Public/saveChatContents",
            {"class_id=c4", "content=hi & bye", "msg_type=1", "user_id=30001", "user_type=2"}, 10000);
        row("requestSaveSelfTip", [] { return OrvelHttpApi::requestSaveSelfTip("m1", 3, "tip", 1); }, "POST",
            b + "/PcClass/saveSelfTip", {"mid=m1", "page_no=3", "txt=tip", "type=1"}, 10000);
        row("requestClockIn", [] { return OrvelHttpApi::requestClockIn(); }, "POST", b + "/Teachers/clockIn",
            {"source=15"}, 10000);
        row("requestTranslate", [] { return OrvelHttpApi::requestTranslate("1+1=2"); }, "GET", b + "/Message/translate",
            {"q=1+1=2", "to=auto"}, 10000);
        // The file part comes first, then the text fields. chatPic appears twice: once as the file
        // and once as a text field whose value is the single character U+0001, built with QChar
        // because it can't be seen in a literal.
        row("uploadChatPic", [pic] { return OrvelHttpApi::uploadChatPic(pic); }, "POST", b + "/Public/chatPic",
            {"chatPic@a.b.png", QString("chatPic=") + QChar(1), "file_name=a"}, 0);
        // Both log uploads share one path and one file field. They differ in how the user is
        // named, sid or email, and in the source, 15 or 16.
        row("uploadStudentLog", [zip, created] { return OrvelHttpApi::uploadStudentLog(zip, "30001", created); },
            "POST", b + "/Public/pcLogUpload", {"appLog@run.zip", "sid=30001", "source=15", "time=1700000000"}, 0);
        row("uploadTeacherLog", [zip, created] { return OrvelHttpApi::uploadTeacherLog(zip, "t@x.cn", created); },
            "POST", b + "/Public/pcLogUpload", {"appLog@run.zip", "email=t@x.cn", "source=16", "time=1700000000"}, 0);
        // This builder takes a complete URL. The address is looked up inside the lambda, so it
        // comes from the configuration in force when the row runs, and its path has KqV1 where the
        // other rows have NV1.
        row("postAnyUrl", [] { return OrvelHttpApi::postAnyUrl(OrvelHttpApi::getLineTestUrls().value(0)); }, "POST",
            "/new/KqV1/Public/test", {}, 20000);
        // Capital letters sort before the underscore and the underscore before small letters,
        // hence APIVersion, __topic__, data. The numbers 0 and 2 are translated to the texts 031
        // and NetworkWarning.
        row("requestLogTrack", [] { return OrvelHttpApi::requestLogTrack(0, 2, &user, "{\"perf\":1}"); }, "GET",
            "/logstores/tarvo-platform-log/track",
            {"APIVersion=0.6.0", "__topic__=prod-platform-log", "data={\"perf\":1}", "scene=031", "src=15", "type=NetworkWarning",
             "uid=30001", "utype=1", "ver=1.0.0"},
            10000);
        // Numbers with no translation leave scene and type empty, but the fields still go out, and
        // so does the empty data. The user is given as a plain id here instead of an
        // OrvelUserInfo.
        row("requestLogTrack unknown type", [] { return OrvelHttpApi::requestLogTrack(5, 9, QString("7"), ""); }, "GET",
            "/logstores/tarvo-platform-log/track",
            {"APIVersion=0.6.0", "__topic__=prod-platform-log", "data=", "scene=", "src=15", "type=", "uid=7", "utype=1",
             "ver=1.0.0"},
            10000);
    }

    void builders()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QStringList, fields);
        QFETCH(int, timeout);

        // Taken before the builder runs, because the builder may already put the current time into
        // a field. Together with afterMs it encloses any correct time stamp.
        const qint64 beforeMs = QDateTime::currentMSecsSinceEpoch();
        QObject *request = builder();
        QVERIFY(request);
        // Has to be read now: the request deletes itself once it has finished.
        QCOMPARE(timeoutOf(request), timeout);
        QPointer<QObject> guard(request);
        // The text form of SIGNAL() is needed because the pointer is a plain QObject. The spy must
        // be in place before the event loop runs again, or the signal could be missed.
        QSignalSpy finished(request, SIGNAL(onFinish()));
        QTRY_COMPARE(finished.count(), 1);
        const qint64 afterMs = QDateTime::currentMSecsSinceEpoch();
        // The pointer clears itself when the request is destroyed, so this waits for the request
        // to delete itself. The request pointer must not be used below this line.
        QTRY_VERIFY(guard.isNull());

        const QVector<StandInService::Request> records = m_standin.requests();
        // Exactly one record also rules out a repeated or additional request.
        QCOMPARE(records.size(), 1);
        const StandInService::Request record = records.first();
        QCOMPARE(record.method, method);
        QCOMPARE(record.path, path);
        QStringList actual = fieldsOf(record);
        // Fields that carry the time of sending.
        for (int i = 0; i < fields.size() && i < actual.size(); ++i) {
            // Takes all that follows the first equals sign, so a value that contains one stays
            // whole: "q=1+1=2" gives "1+1=2".
            const QString value = actual.at(i).section('=', 1);
            if (fields.at(i).endsWith("=<ms>")) {
                QVERIFY2(value.toLongLong() >= beforeMs && value.toLongLong() <= afterMs, qPrintable(value));
                actual[i] = fields.at(i);
            } else if (fields.at(i).endsWith("=<s>")) {
                // The limits are cut to whole seconds like the value itself. A request made at
                // 1700000000400 ms sends 1700000000, which would look too early against a limit
                // that kept its fraction.
                QVERIFY2(value.toLongLong() >= beforeMs / 1000 && value.toLongLong() <= afterMs / 1000, qPrintable(value));
                actual[i] = fields.at(i);
            }
        }
        // The loop above stops at the shorter list, so a missing or surplus field is caught here.
        QCOMPARE(actual, fields);
    }

    void builderTimeoutsCanBeShortened()
    {
        // The 10000 ms of a builder scaled down: the hang is cut off by the time limit, not by the test.
        QVERIFY(m_standin.setFault({{"path", "/new/NV1/Public/allNotice"}, {"hang", true}}));
        // 10000 ms times 0.02 is 200 ms, far below the 5000 ms the test is ready to wait.
        // cleanup() sets the scale back to 1.0.
        OrvelHttpTiming::setTimeoutScale(0.02);
        OutcomeRecorder rec(OrvelHttpApi::requestAllNotice());
        QTRY_VERIFY_WITH_TIMEOUT(rec.finished(), 5000);
        QCOMPARE(rec.events, QStringList({"fail:4:-10000", "finish"}));
        m_standin.releaseHangs();
    }

    // Role 1 picks its host by line, role 0 has one fixed host, and other numbers share the dev
    // host with the extra "/hook". The line is set to 2 for the teacher and the administrator to
    // show that it has no effect there.
    void apiBase_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("url");
        const QString p = "/Public/allNotice";
        QTest::newRow("student main line") << 1 << 0 << "https://line0.test/new/NV1" + p;
        QTest::newRow("student Hong Kong") << 1 << 2 << "https://line2.test/new/NV1" + p;
        QTest::newRow("student China backup") << 1 << 6 << "https://line6.test/new/NV1" + p;
        QTest::newRow("student fixed address") << 1 << 7 << "http://10.0.0.7/new/NV1" + p;
        QTest::newRow("student line 9") << 1 << 9 << "https://line0.test/new/NV1" + p;
        QTest::newRow("student line -1") << 1 << -1 << "https://line0.test/new/NV1" + p;
        QTest::newRow("teacher ignores line") << 0 << 2 << "http://tapi.test/NV1" + p;
        QTest::newRow("administrator") << 2 << 2 << "http://dapi.test/hook/NV1" + p;
        QTest::newRow("other role") << 5 << 0 << "http://dapi.test/hook/NV1" + p;
    }
    // makeApiUrl() takes just the path and reads role and line from shared state, so both are set
    // first.
    void apiBase()
    {
        QFETCH(int, role);
        QFETCH(int, line);
        QFETCH(QString, url);
        QVERIFY(DeployStandIn::load(m_fakeDeploy));
        OrvelHelper::setRoleTypeForTesting(role);
        OrvelHttpApi::lineIndex = line;
        QCOMPARE(OrvelHttpApi::makeApiUrl("/Public/allNotice"), url);
    }

    void lineTestUrlsAndWebHosts()
    {
        QVERIFY(DeployStandIn::load(m_fakeDeploy));
        const QString t = "/new/KqV1/Public/test";
        const QMap<int, QString> student = OrvelHttpApi::getLineTestUrls();
        QCOMPARE(student.keys(), QList<int>({0, 2, 6, 7}));
        QCOMPARE(student.values(), QStringList({"https://line0.test" + t, "https://line2.test" + t,
                                                "https://line6.test" + t, "http://10.0.0.7" + t}));
        QCOMPARE(OrvelHttpApi::getWebHost(), QStringLiteral("http://web.test"));
        QCOMPARE(OrvelHttpApi::getFastLoginUrl(), QStringLiteral("http://web.test/Web/Index/fast_login"));
        // A line that is not offered for testing still has a host.
        QCOMPARE(OrvelHttpApi::getApiHost(3), QStringLiteral("https://line3.test"));

        OrvelHelper::setRoleTypeForTesting(OrvelRole::TEACHER);
        QCOMPARE(OrvelHttpApi::getLineTestUrls().value(7), "http://10.0.0.70" + t);
        QCOMPARE(OrvelHttpApi::getWebHost(), QStringLiteral("http://devweb.test/base"));
        QCOMPARE(OrvelHttpApi::getFastLoginUrl(), QStringLiteral("http://devweb.test/base/Web/Index/fast_login_tch"));
    }

    // Large file types get four minutes (240000 ms), others 0. "Mp4" shows that case is ignored,
    // and the last two rows that only a real suffix of the last path segment counts.
    void downloadTimeout_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("timeout");
        QTest::newRow("pdf") << "/c/a.pdf" << 240000;
        QTest::newRow("Mp4") << "/c/a.Mp4" << 240000;
        QTest::newRow("zip") << "/c/a.zip" << 240000;
        QTest::newRow("png") << "/c/a.png" << 0;
        QTest::newRow("no suffix") << "/c/pdf" << 0;
        QTest::newRow("pdf in folder name") << "/c/x.pdf/a" << 0;
    }
    void downloadTimeout()
    {
        QFETCH(QString, path);
        QFETCH(int, timeout);
        QCOMPARE(OrvelHttpApi::downloadTimeout(path), timeout);
    }

    // The window runs from the Monday two weeks before the current week to the Sunday of the next
    // week. For Wednesday 2026-12-16 the week starts on the 14th; 14 days back is 30 November and
    // 13 days on is 27 December. Sunday still belongs to the week that began on the Monday before
    // it.
    void bookedClassWindow_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        // 2026-12-14 is a Monday.
        QTest::newRow("Monday") << QDate(2026, 12, 14) << QDate(2026, 11, 30) << QDate(2026, 12, 27);
        QTest::newRow("Wednesday") << QDate(2026, 12, 16) << QDate(2026, 11, 30) << QDate(2026, 12, 27);
        QTest::newRow("Sunday") << QDate(2026, 12, 20) << QDate(2026, 11, 30) << QDate(2026, 12, 27);
        QTest::newRow("across the year") << QDate(2027, 1, 1) << QDate(2026, 12, 14) << QDate(2027, 1, 10);
    }
    void bookedClassWindow()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        const QPair<qint64, qint64> window = OrvelHttpApi::bookedClassWindow(today);
        // Both ends are midnight at the start of the day in local time, so the numbers depend on
        // the machine's time zone while the dates do not.
        QCOMPARE(window.first, QDateTime(begin, QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(window.second, QDateTime(end, QTime(0, 0)).toSecsSinceEpoch());
    }
};

// Supplies main(), so this test is a program of its own. The include below is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_HttpApi)
#include "tst_httpapi.moc"
