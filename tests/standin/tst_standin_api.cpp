// The stand-in's sample answers, as the client's parsers will read them: keys, JSON types,
// dates around a fixed "today", real courseware archives, PDFs and pictures, sessions by role.
#include "StandInService.h"
#include "TestSupport.h"
#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <quazip.h>
#include <quazipfile.h>

namespace {

// A Wednesday; the client's day-count window then runs from the Monday two weeks before the
// current week (16 days back) to the Sunday of next week (11 days ahead).
const QDate today(2026, 3, 4);

// Anything but a JSON object gives an empty object, so a failed or empty answer shows up in the
// checks as errorCode 0.
QJsonObject parse(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// Seconds since 1970 at which the given day begins for a clock gmtOffset seconds ahead of UTC. 4
// March 2026 begins at 1772582400 in UTC; with an offset of 28800 (UTC+8) the result is
// 1772553600, which is 16:00 UTC on 3 March.
qint64 localMidnight(const QDate& date, int gmtOffset)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - gmtOffset;
}

} // namespace

// The service is started once with a fixed date, and the tests check its answers against that
// date. Each test starts with an empty cookie jar from init() and leaves the service reset by
// cleanup(), so a test that needs a session signs in itself. Most requests go through api(), which
// builds on call(); call() is used directly for files, for POST and where the network error
// matters.
class tst_standin_api : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dayCountsCoverTheWindow_data();
    void dayCountsCoverTheWindow();
    void todayHoldsEveryKindOfClass();
    void coursewareArchivesMatchTheirMd5();
    void samplePdfAndPictures();
    void noticesAndBanners();
    void teacherDayAndClockIn();
    void sessionsAreKeptApartByRole_data();
    void sessionsAreKeptApartByRole();
    void answerOverrideAndChatPicture();
    void classInformationForJoining();
    void oddCoursewareAndOneListenerFaults();

private:
    // Returns the body, and the network error through the pointer when one is given. A request
    // that runs out of time gives an empty body and leaves *error as it was, so callers set it
    // beforehand.
    QByteArray call(const QString& url, const QByteArray& method = "GET", const QByteArray& form = QByteArray(),
                    QNetworkReply::NetworkError* error = nullptr);
    // A GET over HTTPS, parsed as JSON. The path starts with the slash that follows the host.
    QJsonObject api(const QString& path, const QUrlQuery& query = QUrlQuery());
    // Leaves the session cookie in m_nam, where later calls pick it up. Use the base that belongs
    // to the endpoint: "/new/NV1" for students, "/NV1" for teachers.
    void signIn(const QString& base, const QString& endpoint, const StandInService::Account& account);

    StandInService m_standin;
    QNetworkAccessManager m_nam;
};

void tst_standin_api::initTestCase()
{
    // The date goes over as 2026-03-04. Fixing it keeps counts, identifiers and begin times the
    // same on whatever day the tests run.
    QVERIFY2(m_standin.start(today.toString(Qt::ISODate)), qPrintable(m_standin.errorString()));
    m_standin.trustCa();
}

void tst_standin_api::init()
{
    // The manager deletes the jar it had before. Without a new one, a test expecting 401 could
    // still be signed in from the test before it.
    m_nam.setCookieJar(new QNetworkCookieJar(&m_nam));
}

void tst_standin_api::cleanup()
{
    // Undoes faults, replaced answers, the clock-in and moved class times, all of which are kept
    // in the service rather than in this object.
    QVERIFY(m_standin.reset());
}

QByteArray tst_standin_api::call(const QString& url, const QByteArray& method, const QByteArray& form,
                                 QNetworkReply::NetworkError* error)
{
    // Braces are needed here: with round brackets the line would declare a function taking a QUrl
    // parameter named url instead of a variable.
    QNetworkRequest request { QUrl(url) };
    // Set for GET as well, where there is no body for it to describe.
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Owned here, so the reply is deleted on each way out of the function, including the return
    // after a time-out, which ends the request as well.
    std::unique_ptr<QNetworkReply> reply(m_nam.sendCustomRequest(request, method, form));
    if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 20000))
        return QByteArray();
    if (error)
        *error = reply->error();
    return reply->readAll();
}

QJsonObject tst_standin_api::api(const QString& path, const QUrlQuery& query)
{
    QUrl url(m_standin.httpsBase() + path);
    url.setQuery(query);
    return parse(call(url.toString()));
}

void tst_standin_api::signIn(const QString& base, const QString& endpoint, const StandInService::Account& account)
{
    const QByteArray md5 = QCryptographicHash::hash(account.password.toUtf8(), QCryptographicHash::Md5).toHex();
    // The two kinds of form differ in the name of the user field and in whether the password is
    // hashed. The texts are joined without percent-encoding, so name and password must not contain
    // characters with a meaning in a form, such as an ampersand or a plus.
    const QByteArray form = endpoint == "/PcUser/login" ? "account=" + account.username.toUtf8() + "&password="
            + account.password.toUtf8()
                                                        : "username=" + account.username.toUtf8() + "&password=" + md5;
    const QJsonObject answer = parse(call(m_standin.httpsBase() + base + endpoint, "POST", form));
    // A failed check inside a helper marks the test as failed but returns only from the helper;
    // the test carries on and its next checks fail as well.
    QCOMPARE(answer.value("errorCode").toInt(), 200);
}

void tst_standin_api::dayCountsCoverTheWindow_data()
{
    // One row on UTC and one on each side of it, because the sign of the offset decides whether a
    // local day begins before or after midnight UTC.
    QTest::addColumn<int>("gmtOffset");
    QTest::newRow("UTC") << 0;
    QTest::newRow("UTC+8") << 8 * 3600;
    QTest::newRow("UTC-5") << -5 * 3600;
}

void tst_standin_api::dayCountsCoverTheWindow()
{
    QFETCH(int, gmtOffset);
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    // From Monday 16 February to Sunday 15 March 2026.
    const QDate first = today.addDays(-16);
    const QDate last = today.addDays(11);
    const QJsonObject answer = api("/new/NV1/PcStudents/getBookedClassListNew",
                                   QUrlQuery { { "begin_time", QString::number(localMidnight(first, gmtOffset)) },
                                               { "end_time", QString::number(localMidnight(last, gmtOffset)) },
                                               { "gmt_offset", QString::number(gmtOffset) } });
    QCOMPARE(answer.value("errorCode").toInt(), 200);
    const QJsonArray days = answer.value("data").toArray();
    // Both ends count: 27 days lie between the first and the last, so the answer has 28 entries.
    QCOMPARE(days.size(), int(first.daysTo(last)) + 1);
    int total = 0;
    for (int i = 0; i < days.size(); ++i) {
        const QJsonObject day = days[i].toObject();
        // These two are JSON numbers here, whereas begin_time in the class lists is a text.
        QVERIFY(day.value("date_time").isDouble());
        QVERIFY(day.value("class_num").isDouble());
        // Entries are in date order without gaps, so the index alone gives the date. The double
        // holds a value of this size exactly.
        QCOMPARE(qint64(day.value("date_time").toDouble()), localMidnight(first.addDays(i), gmtOffset));
        total += day.value("class_num").toInt();
    }
    // Index 16 because the window starts 16 days before today. The count is the same for each of
    // the offsets.
    QCOMPARE(days[16].toObject().value("class_num").toInt(), 6); // today
    // Keeps the test from passing on a timetable that is nearly empty: six classes are today's, so
    // the other days must hold at least fifteen.
    QVERIFY(total > 20);

    // Each day's classes match its count; a day without classes answers 404.
    for (int i = 0; i < days.size(); ++i) {
        const QJsonObject day = days[i].toObject();
        // The day's own timestamp from the first answer is passed back unchanged, so both calls
        // must agree on where a local day begins.
        const QJsonObject classes
            = api("/new/NV1/PcStudents/getBookedClass",
                  QUrlQuery { { "date", QString::number(qint64(day.value("date_time").toDouble())) },
                              { "gmt_offset", QString::number(gmtOffset) } });
        const int count = day.value("class_num").toInt();
        // An empty day is reported as errorCode 404 and not as 200 with an empty list. The data
        // then reads as an empty array, so the size check below holds for it too.
        QCOMPARE(classes.value("errorCode").toInt(), count ? 200 : 404);
        QCOMPARE(classes.value("data").toArray().size(), count);
        for (const QJsonValue& value : classes.value("data").toArray()) {
            const qint64 begin = value.toObject().value("begin_time").toString().toLongLong();
            // Adding the offset and reading the result as UTC gives the local date, the reverse of
            // localMidnight(). For UTC+8, 1772553600 becomes 1772582400, midnight on 4 March,
            // although the UTC date is still the 3rd.
            QCOMPARE(QDateTime::fromSecsSinceEpoch(begin + gmtOffset, Qt::UTC).date(), first.addDays(i));
        }
    }
}

void tst_standin_api::todayHoldsEveryKindOfClass()
{
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    // One hour past midnight instead of midnight itself: a moment within the day has to select the
    // whole day.
    const QJsonObject answer = api("/new/NV1/PcStudents/getBookedClass",
                                   QUrlQuery { { "date", QString::number(localMidnight(today, 0) + 3600) },
                                               { "gmt_offset", "0" } });
    const QJsonArray classes = answer.value("data").toArray();
    QCOMPARE(classes.size(), 6);
    QSet<QString> tools;
    QSet<QString> states;
    for (int i = 0; i < classes.size(); ++i) {
        const QJsonObject item = classes[i].toObject();
        // Identifiers run from 5000500 to 5000505 in list order. Other tests use 5000501 and
        // 5000502 directly, so the order matters beyond this one.
        QCOMPARE(item.value("id").toString(), QString::number(5000500 + i));
        // Texts where the service sends texts, numbers and booleans where it sends those.
        for (const char* key : { "begin_time", "use_tool", "status", "free_try", "cmc" })
            QVERIFY2(item.value(key).isString(), key);
        // The type is checked rather than the value because Qt's JSON conversions are strict:
        // toString() on a number gives an empty text, and toInt() on a text gives 0.
        QVERIFY(item.value("class_duration").isDouble());
        QVERIFY(item.value("has_micro_lesson").isBool());
        for (const char* key : { "tid", "nickname", "skype", "qq", "pic" })
            QVERIFY2(item.value("teacher").toObject().value(key).isString(), key);
        for (const char* key : { "mid", "cname", "tname", "mname" })
            QVERIFY2(item.value("materials").toObject().value(key).isString(), key);
        QCOMPARE(item.value("students").toArray().first().toObject().value("sid").toString(), QString("30001"));
        tools << item.value("use_tool").toString();
        states << item.value("status").toString();
    }
    // Sets, because six classes share four tools and three states; what counts is that each kind
    // occurs at least once.
    QCOMPARE(tools, (QSet<QString> { "11", "1", "2", "9" }));
    QCOMPARE(states, (QSet<QString> { "1", "2", "3" }));
    // The key is left out altogether for a class without a lesson, so a parser has to test for its
    // presence and not for an empty object.
    QVERIFY(!classes[3].toObject().value("materials").toObject().contains("animation_course"));
}

void tst_standin_api::coursewareArchivesMatchTheirMd5()
{
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    const QJsonArray classes = api("/new/NV1/PcStudents/getBookedClass",
                                   QUrlQuery { { "date", QString::number(localMidnight(today, 0)) },
                                               { "gmt_offset", "0" } })
                                   .value("data")
                                   .toArray();
    // The second class of the day, 5000501, whose material is 7002. That is where the file name
    // lesson-7002.zip further down comes from.
    const QJsonObject course = classes[1].toObject().value("materials").toObject().value("animation_course").toObject();
    // The main address uses HTTPS and the backup plain HTTP, so the loop below downloads once from
    // each listener.
    QVERIFY(course.value("main_url").toString().startsWith(m_standin.httpsBase()));
    QVERIFY(course.value("backup_url").toString().startsWith(m_standin.httpBase()));
    QCOMPARE(course.value("file_md5").toString().size(), 32);

    for (const char* key : { "main_url", "backup_url" }) {
        // Not const, since QBuffer takes a pointer to the array and reads from it directly. The
        // array is declared first and therefore outlives the buffer and the zip reader.
        QByteArray archive = call(course.value(key).toString());
        // The digest covers the archive as downloaded, not its unpacked content, and one digest
        // has to fit both addresses.
        QCOMPARE(QString(QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex()),
                 course.value("file_md5").toString());
        QBuffer buffer(&archive);
        QuaZip zip(&buffer);
        QVERIFY(zip.open(QuaZip::mdUnzip));
        // Selects the entry that QuaZipFile opens next; an archive without lesson.json fails here.
        QVERIFY(zip.setCurrentFile("lesson.json"));
        QuaZipFile lesson(&zip);
        QVERIFY(lesson.open(QIODevice::ReadOnly));
        const QJsonObject json = parse(lesson.readAll());
        QCOMPARE(json.value("pages").toObject().value("items").toArray().size(), 3);
    }
    // The service's own list of files and the class answer must give the same digest, or a client
    // would reject a good download.
    QCOMPARE(m_standin.info().value("files").toObject().value("lesson-7002.zip").toString(),
             course.value("file_md5").toString());
}

void tst_standin_api::samplePdfAndPictures()
{
    const QByteArray pdf = call(m_standin.httpBase() + "/files/lesson-7003.pdf");
    QVERIFY(pdf.startsWith("%PDF-1.4"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // The cross-reference table points at the objects.
    const int xref = pdf.mid(pdf.lastIndexOf("startxref") + 10).trimmed().split('\n').first().toInt();
    QVERIFY(pdf.mid(xref).startsWith("xref"));

    QImage banner;
    // The format is named, so a picture of another kind does not pass because of its content
    // alone.
    QVERIFY(banner.loadFromData(call(m_standin.httpBase() + "/files/banner-2.png"), "PNG"));
    QCOMPARE(banner.size(), QSize(480, 160));
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // With the slashes written as %2F, QUrl does not fold the two dots away, and the path reaches
    // the service as it stands. A name leading out of the files folder must get a 404; the
    // starting value NoError would fail the comparison.
    call(m_standin.httpBase() + "/files/..%2Fcerts%2Fca-key.pem", "GET", QByteArray(), &error);
    QCOMPARE(error, QNetworkReply::ContentNotFoundError);
}

void tst_standin_api::noticesAndBanners()
{
    // Asked without signing in, like the two other lists in this test, so these answers must not
    // need a session.
    const QJsonArray notices = api("/new/NV1/Public/allNotice").value("data").toArray();
    QCOMPARE(notices.size(), 4);
    int unread = 0;
    for (const QJsonValue& value : notices) {
        const QJsonObject notice = value.toObject();
        QVERIFY(notice.value("status").isDouble());
        QVERIFY(notice.value("begin_time").isString());
        // The comparison adds 1 for each notice with status 0 and 0 for the others, which gives
        // two out of four.
        unread += notice.value("status").toInt() == 0;
    }
    QCOMPARE(unread, 2);
    // The first notice began on 3 March, the day before the fixed today, read in UTC.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(notices[0].toObject().value("begin_time").toString().toLongLong(), Qt::UTC)
                 .date(),
             today.addDays(-1));
    const QJsonArray current = api("/new/NV1/Public/orvelNotice").value("data").toArray();
    QCOMPARE(current.size(), 1);
    // The single current notice has to be the first one of the full list, so a client can
    // recognise it by its identifier.
    QCOMPARE(current[0].toObject().value("id"), notices[0].toObject().value("id"));

    const QJsonArray banners = api("/new/NV1/Public/bannerList").value("data").toArray();
    QCOMPARE(banners.size(), 3);
    for (const QJsonValue& value : banners)
        QVERIFY(QUrl(value.toObject().value("src").toString()).fileName().endsWith(".png"));
}

void tst_standin_api::teacherDayAndClockIn()
{
    signIn("/NV1", "/PcTeacher/login", StandInService::teacher());
    // Noon is sent instead of midnight, and the answer still has to cover the whole day.
    const QJsonArray rows = api("/NV1/PcTeacher/getScheduleByDay",
                                QUrlQuery { { "date", QString::number(localMidnight(today, 0) + 12 * 3600) } })
                                .value("data")
                                .toArray();
    QCOMPARE(rows.size(), 6);
    QSet<QString> states;
    for (const QJsonValue& value : rows) {
        QVERIFY(value.toObject().value("status").isString());
        QVERIFY(value.toObject().value("class_duration").isDouble());
        states << value.toObject().value("status").toString();
    }
    QVERIFY(states.contains("-1") && states.contains("0") && states.contains("1"));

    // While classes run now whatever the time of day, they do in the teacher's list too: the list
    // tells the teacher's program whether a class is over.
    QVERIFY(m_standin.setClassesBeganAgo(120));
    const QJsonArray running = api("/NV1/PcTeacher/getScheduleByDay",
                                   QUrlQuery { { "date", QString::number(localMidnight(today, 0) + 12 * 3600) } })
                                   .value("data")
                                   .toArray();
    QCOMPARE(running.size(), 6);
    for (const QJsonValue& value : running)
        QVERIFY(qAbs(QDateTime::currentSecsSinceEpoch() - 120 - value.toObject().value("begin_time").toString().toLongLong())
                <= 5);
    QVERIFY(m_standin.setClassesBeganAgo(-1));

    const QJsonObject details = api("/NV1/PcTeacher/getClassInfo", QUrlQuery { { "cid", "5000501" } });
    QCOMPARE(details.value("data").toObject().value("use_tool").toString(), QString("11"));
    // The same pairing of class 5000501 and material 7002 that the archive test finds in the
    // student's list.
    QCOMPARE(details.value("data").toObject().value("materials").toObject().value("id").toString(), QString("7002"));
    QCOMPARE(api("/NV1/PcTeacher/getClassInfo", QUrlQuery { { "cid", "42" } }).value("errorCode").toInt(), 404);

    // Returns the JSON value and not a bool on purpose: a missing key gives an undefined value,
    // which is not equal to false, whereas toBool() would hide the difference.
    const auto checkedIn = [this] {
        return api("/NV1/Teachers/checkClock", QUrlQuery { { "source", "16" } })
            .value("data")
            .toObject()
            .value("has_checked_in");
    };
    QCOMPARE(checkedIn(), QJsonValue(false));
    // Sent through call(), since api() makes GET requests only. The session from signIn() goes
    // along with the cookie.
    QCOMPARE(parse(call(m_standin.httpsBase() + "/NV1/Teachers/clockIn", "POST", "source=16")).value("errorCode").toInt(),
             200);
    // The service remembers the clock-in between requests, so the same question now has another
    // answer.
    QCOMPARE(checkedIn(), QJsonValue(true));
}

void tst_standin_api::sessionsAreKeptApartByRole_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("asStudent");
    QTest::newRow("student data, student") << "/new/NV1/PcStudents/fastLandToken" << true;
    QTest::newRow("student data, teacher") << "/new/NV1/PcStudents/fastLandToken" << false;
    QTest::newRow("teacher data, teacher") << "/NV1/PcTeacher/fastLandToken" << false;
    QTest::newRow("teacher data, student") << "/NV1/PcTeacher/fastLandToken" << true;
}

void tst_standin_api::sessionsAreKeptApartByRole()
{
    QFETCH(QString, path);
    QFETCH(bool, asStudent);
    if (asStudent)
        signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    else
        signIn("/NV1", "/PcTeacher/login", StandInService::teacher());
    // Allowed when the kind of path and the kind of session agree. A teacher on the student path
    // compares true with false and gets 401; a teacher on the teacher path compares false with
    // false and gets 200.
    const bool allowed = path.contains("PcStudents") == asStudent;
    const QJsonObject answer = api(path);
    QCOMPARE(answer.value("errorCode").toInt(), allowed ? 200 : 401);
    if (allowed)
        QCOMPARE(answer.value("data").toObject().value("fastland_id").toString().size(), 32);
}

void tst_standin_api::answerOverrideAndChatPicture()
{
    const QJsonObject update { { "isforce", 1 }, { "version", "2.0.5.0" }, { "needupdate", 1 },
                               { "zipUrl", m_standin.httpBase() + "/files/update.zip" } };
    // The path is given without a base, and the replacement then applies under both "/new/NV1" and
    // "/hook/NV1".
    QVERIFY(m_standin.setAnswerData("/Public/orvelVersion", update));
    // Compares the whole object, so the replacement has to arrive with its types kept and nothing
    // added.
    QCOMPARE(api("/new/NV1/Public/orvelVersion").value("data").toObject(), update);
    QCOMPARE(api("/hook/NV1/Public/orvelVersion").value("data").toObject(), update);
    QVERIFY(m_standin.clearAnswerData("/Public/orvelVersion"));
    QCOMPARE(api("/new/NV1/Public/orvelVersion", QUrlQuery { { "type", "15" }, { "version", "2.0.4.0" } })
                 .value("data")
                 .toObject()
                 .value("needupdate")
                 .toInt(),
             0);

    // An uploaded picture is served back from the address in the answer.
    const QByteArray boundary = "b0undary";
    // Begins with the eight signature bytes of a PNG, followed by plain text. The length of 21 is
    // the exact number of bytes; the picture is only compared, not decoded.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n fake picture", 21);
    // Written by hand to control the exact bytes: the file part puts its type before the
    // disposition and has no blank after the semicolons. Two dashes introduce each part, and two
    // more after the last boundary end the body.
    const QByteArray body = "--" + boundary + "\r\nContent-Type: image/png\r\n"
        + "Content-Disposition: form-data;name=\"chatPic\";filename=\"shot.png\"\r\n\r\n" + picture + "\r\n--"
        + boundary + "\r\nContent-Disposition: form-data; name=\"file_name\"\r\n\r\nshot\r\n--" + boundary + "--\r\n";
    // Built here because call() labels its body as a plain form, which would hide the boundary
    // from the service.
    QNetworkRequest request(QUrl(m_standin.httpBase() + "/new/NV1/Public/chatPic"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + boundary);
    std::unique_ptr<QNetworkReply> reply(m_nam.post(request, body));
    QTRY_VERIFY(reply->isFinished());
    const QString url = parse(reply->readAll()).value("data").toObject().value("url").toString();
    // The answer holds a full address, so it can be fetched below without adding a base.
    QVERIFY(url.startsWith(m_standin.httpBase() + "/uploads/"));
    QCOMPARE(call(url), picture);
}

void tst_standin_api::classInformationForJoining()
{
    // The same query is used before and after the sign-in and again after the reset, so
    // differences come from the service's state alone.
    const QUrlQuery query { { "cid", "5000502" }, { "debug", "0" } };
    QCOMPARE(api("/new/NV1/PcClass/classInfo", query).value("errorCode").toInt(), 401);
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    const QJsonObject data = api("/new/NV1/PcClass/classInfo", query).value("data").toObject();
    QCOMPARE(data.value("class_id").toString(), QString("5000502"));
    // Class 5000502 begins at 14:00 UTC on the fixed today; the value is a text of seconds,
    // converted before comparing.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(data.value("begin_time").toString().toLongLong(), Qt::UTC),
             QDateTime(today, QTime(14, 0), Qt::UTC));
    QVERIFY(data.value("class_type").isString());
    // Tells milliseconds from seconds: the present time is about 1.7e9 in seconds and 1.7e12 in
    // milliseconds, so a value in seconds would fail.
    QVERIFY(data.value("cs_ts").toObject().value("server_local_ts").toDouble() > 1e12);

    const QJsonObject material = data.value("material").toObject();
    const QByteArray pdf = call(material.value("mainurl").toString());
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(QString(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex()), material.value("md5").toString());
    // The backup address must deliver the same bytes, since the answer carries one digest for
    // both.
    QCOMPARE(call(material.value("backurl").toString()), pdf);
    // The two lists belong together by index, so a difference in length would leave a recording
    // without its name or the reverse.
    QCOMPARE(material.value("voice").toArray().size(), material.value("voice_name").toArray().size());
    QVERIFY(call(material.value("voice").toArray().first().toString()).startsWith("RIFF"));
    QVERIFY(material.contains("animation_course"));

    QSet<int> engines;
    for (const QJsonValue& keys : data.value("rtc_sdk_info_list").toArray())
        engines << keys.toObject().value("rtc_sdk_type").toInt();
    // Compared as a set, so the order of the entries does not matter, but a further type or a
    // missing one fails.
    QCOMPARE(engines, (QSet<int> { 2, 5 }));
    QCOMPARE(data.value("teacher").toObject().value("tid").toString(), QString("9102"));
    QStringList studentIds;
    for (const QJsonValue& student : data.value("students").toArray()) {
        studentIds << student.toObject().value("id").toString();
        QVERIFY(student.toObject().value("like_num").isDouble());
    }
    // A list this time, so the order of the students is part of what is checked.
    QCOMPARE(studentIds, QStringList({ "30001", "30002" }));

    // Every kind of material and tip is there, and the class videos can be fetched on both lines.
    const QJsonArray videos = material.value("videos").toArray();
    QCOMPARE(videos.size(), 2);
    for (const QJsonValue& video : videos) {
        const QByteArray main = call(video.toObject().value("video").toString());
        // An MP4 file starts with a four-byte length, and the type of its first box follows at
        // offset 4.
        QCOMPARE(main.mid(4, 4), QByteArray("ftyp")); // an MP4 file
        QVERIFY(video.toObject().value("video").toString().startsWith(m_standin.httpBase() + "/files/"));
        QVERIFY(video.toObject().value("video_bak").toString().startsWith(m_standin.httpBase() + "/backup/"));
        QCOMPARE(call(video.toObject().value("video_bak").toString()), main);
        QVERIFY(!video.toObject().value("id").toString().isEmpty());
    }
    // The name of the list doubles as the failure message, which tells the four apart when one is
    // empty.
    for (const char* kind : { "tch_tips", "tch_tips_animation", "self_tips", "self_tips_animation" })
        QVERIFY2(!material.value(kind).toArray().isEmpty(), kind);

    // Still signed in here, so an unknown class gives 404 and not the 401 seen at the start.
    QCOMPARE(api("/new/NV1/PcClass/classInfo", QUrlQuery { { "cid", "123" } }).value("errorCode").toInt(), 404);

    // A class that runs now, whatever the time of day; reset follows the schedule again.
    QVERIFY(m_standin.setClassesBeganAgo(90));
    const qint64 begin = api("/new/NV1/PcClass/classInfo", query).value("data").toObject().value("begin_time").toString().toLongLong();
    // Begin times now follow the real clock and not the fixed date; five seconds allow for the
    // time the requests take.
    QVERIFY(qAbs(QDateTime::currentSecsSinceEpoch() - 90 - begin) <= 5);
    QVERIFY(m_standin.reset());
    // Signs in anew so that the check does not depend on a session outliving the reset.
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    // Must equal the text read before the change, which shows that the reset restored the
    // schedule.
    QCOMPARE(api("/new/NV1/PcClass/classInfo", query).value("data").toObject().value("begin_time").toString(),
             data.value("begin_time").toString());
}

void tst_standin_api::oddCoursewareAndOneListenerFaults()
{
    signIn("/new/NV1", "/PcStudents/login", StandInService::student());
    // Looks up the material of one class. An unknown class would give an empty object, so the
    // checks below would find its keys missing.
    const auto material = [this](const char* classId) {
        return api("/new/NV1/PcClass/classInfo", QUrlQuery { { "cid", classId } })
            .value("data").toObject().value("material").toObject();
    };
    // No PDF: empty addresses and digest; with or without a lesson.
    for (const char* classId : { "5009004", "5009007" }) {
        const QJsonObject odd = material(classId);
        for (const char* key : { "mainurl", "backurl", "md5" })
            QVERIFY2(odd.value(key).toString().isEmpty(), key);
        // Of these two classes without a PDF, 5009004 still has a lesson and 5009007 has neither.
        QCOMPARE(odd.contains("animation_course"), QByteArray(classId) == "5009004");
    }

    // Twelve pages, each with its own band colour across the middle.
    const QJsonObject both = material("5009005");
    // The document class opens a path, so the download is written to the test's temporary folder
    // first.
    const QString pdfPath
        = TestSupport::writeFile(TestSupport::testTmpDir() + "/bands.pdf", call(both.value("mainurl").toString()));
    OrvelPdfDocument document;
    QVERIFY(document.open(pdfPath));
    QCOMPARE(document.pageCount(), 12);
    // Colours of the first four pages in page order, as red, green and blue bytes. The page index
    // in the loop counts from 0 and is also the index into this table.
    const QRgb bands[] = { 0xe04040, 0x40a040, 0x4060e0, 0xe0a020 };
    for (int page = 0; page < 4; ++page) {
        const QImage image = document.renderPage(page, 306, 396);
        QVERIFY(!image.isNull());
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        // Sums the differences of the three channels, leaving a little room for rendering. The two
        // closest colours, 0xe04040 and 0xe0a020, are 96 + 32 = 128 apart, so a wrong page cannot
        // come in under 12.
        QVERIFY2(qAbs(centre.red() - qRed(bands[page])) + qAbs(centre.green() - qGreen(bands[page]))
                         + qAbs(centre.blue() - qBlue(bands[page])) < 12,
                 qPrintable(QString("page %1: %2").arg(page + 1).arg(centre.name())));
    }

    // The damaged lesson matches its digest but is no zip; the other climbs out of its folder.
    const QJsonObject damaged = both.value("animation_course").toObject();
    const QByteArray cut = call(damaged.value("main_url").toString());
    // The digest fits, so a check of the download alone would accept this file; only opening it as
    // a zip shows the damage.
    QCOMPARE(QString(QCryptographicHash::hash(cut, QCryptographicHash::Md5).toHex()), damaged.value("file_md5").toString());
    QBuffer cutBuffer;
    // setData() gives the buffer its own content, so unlike the buffer on an outside array it does
    // not depend on another variable staying alive.
    cutBuffer.setData(cut);
    QuaZip cutZip(&cutBuffer);
    QVERIFY(!cutZip.open(QuaZip::mdUnzip));
    QBuffer escapingBuffer;
    escapingBuffer.setData(call(material("5009006").value("animation_course").toObject().value("main_url").toString()));
    QuaZip escaping(&escapingBuffer);
    QVERIFY(escaping.open(QuaZip::mdUnzip));
    // The entry name keeps its leading dots in the archive's list, which is what an unpacker has
    // to deal with. The ordinary lesson.json sits beside it, so the archive is otherwise usable.
    QVERIFY(escaping.getFileNameList().contains("../escaped-7006.txt"));
    QVERIFY(escaping.getFileNameList().contains("lesson.json"));

    // A knob for one listener leaves the other one answering.
    QVERIFY(m_standin.setFault({ { "path", "/files/lesson-7003.pdf" }, { "scheme", "https" }, { "status", 404 } }));
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    call(m_standin.httpsBase() + "/files/lesson-7003.pdf", "GET", QByteArray(), &error);
    QCOMPARE(error, QNetworkReply::ContentNotFoundError);
    // Set back so that the value left by the 404 cannot be mistaken for the result of the second
    // request.
    error = QNetworkReply::NoError;
    QVERIFY(call(m_standin.httpBase() + "/files/lesson-7003.pdf", "GET", QByteArray(), &error).startsWith("%PDF"));
    QCOMPARE(error, QNetworkReply::NoError);
    // A scheme other than the two listeners' own is refused when the fault is set, like a misspelt
    // knob.
    QVERIFY(!m_standin.setFault({ { "path", "/files/lesson-7003.pdf" }, { "scheme", "ftp" } }));
}

// Provides main(); the moc include after it is needed because the test class is defined in this
// source file.
QTEST_MAIN(tst_standin_api)
#include "tst_standin_api.moc"
