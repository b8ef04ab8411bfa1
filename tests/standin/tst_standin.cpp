// The stand-in service itself, spoken to with a plain QNetworkAccessManager: the answer
// envelope and session, the request record, the fault knobs and HTTPS.
#include "StandInService.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslError>
#include <QTest>
#include <QUrlQuery>

namespace {

// Goes between a base address without a trailing slash and a call's own path, so it begins with a
// slash and ends without one.
const QString studentBase = "/new/NV1";

// Lower-case hexadecimal digest, 32 characters for input of whatever length, in the same spelling
// as the digests the service reports.
QByteArray md5Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

// name=value pairs, every byte outside the unreserved set percent-encoded, in the given order.
QByteArray encodeForm(const QVector<QPair<QString, QString>>& fields)
{
    // The separator is written before a pair once the body holds something, so there is no leading
    // or trailing ampersand. With the fields zeta=first, v=a&b and alpha=last the result is
    // "zeta=first&v=a%26b&alpha=last"; an empty value still leaves its name and the equals sign
    // behind.
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

} // namespace

// Qt Test runs the private slots in declaration order, repeats a test for each row of its _data
// function and calls cleanup() after each row. One service and one network manager serve all of
// them, so what a test leaves behind in either has to be undone in cleanup(). The helpers wait for
// the answer themselves, which lets a test read as a plain sequence of requests and checks.
class tst_standin : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the tests. A failed check here makes Qt Test skip the tests altogether,
    // so none of them runs against a service that did not start.
    void initTestCase();
    void cleanup();

    void recordsFieldsExactlyInOrder_data();
    void recordsFieldsExactlyInOrder();
    void recordsMultipartParts();

    void signInSetsSessionCookie_data();
    void signInSetsSessionCookie();
    void sessionGuardsStudentData();

    void faultAnswers_data();
    void faultAnswers();
    void faultCountRunsOut();
    void delayHoldsTheAnswer();
    void hangEndsOnResetWithoutBlockingOthers();
    void closeMidBodyDropsTheConnection();
    void throttleSlowsTheDownload();
    void generatedDownloadMatchesItsMd5();
    void redirectLeadsToTheFile();

    void httpsNeedsTheCa();

private:
    // Waits for a reply and hands the same pointer back. The test object becomes its parent, so
    // callers must not delete it; cleanup() does.
    QNetworkReply* finish(QNetworkReply* reply, int timeoutMs = 20000);
    QNetworkReply* get(const QString& path, bool https = false);
    // Sends the body exactly as given; the caller has to percent-encode it, normally with
    // encodeForm().
    QNetworkReply* postForm(const QString& path, const QByteArray& body);
    // Reads the reply to its end, so it works once per reply. Pass body to keep the raw bytes for
    // further checks.
    static QJsonObject json(QNetworkReply* reply, QByteArray* body = nullptr);

    StandInService m_standin;
    // Holds the cookie jar that carries the session from a sign-in to the requests after it.
    QNetworkAccessManager m_nam;
};

void tst_standin::initTestCase()
{
    QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
    // Needs the running service, and must come before the first HTTPS request, because a request
    // takes its certificate authorities from the default configuration unless it is given its own.
    m_standin.trustCa();
}

void tst_standin::cleanup()
{
    // Deletes the replies that finish() or a test attached to this object, including one still
    // open because a check failed half-way. They go first, so no old request is still running when
    // the service is reset.
    qDeleteAll(findChildren<QNetworkReply*>());
    // Clears the faults and the request record. Tests that compare exact record counts depend on
    // starting from an empty record.
    QVERIFY2(m_standin.reset(), qPrintable(m_standin.errorString()));
    // A fresh jar drops the session cookie, so the next test starts signed out. The manager owns
    // its jar and deletes the one being replaced.
    m_nam.setCookieJar(new QNetworkCookieJar(&m_nam));
    // Closes connections kept open for reuse, so a connection that a fault has slowed or cut is
    // not carried into the next test.
    m_nam.clearConnectionCache();
}

QNetworkReply* tst_standin::finish(QNetworkReply* reply, int timeoutMs)
{
    // Kept until cleanup(): waiting may process deferred deletes.
    reply->setParent(this);
    // Waiting runs the event loop, without which the reply would make no progress. Running out of
    // time only prints a warning and returns the unfinished reply; failing the test is left to the
    // caller's checks.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs))
        qWarning("no answer within %d ms: %s", timeoutMs, qPrintable(reply->url().toString()));
    return reply;
}

QNetworkReply* tst_standin::get(const QString& path, bool https)
{
    return finish(m_nam.get(QNetworkRequest(QUrl((https ? m_standin.httpsBase() : m_standin.httpBase()) + path))));
}

QNetworkReply* tst_standin::postForm(const QString& path, const QByteArray& body)
{
    QNetworkRequest request(QUrl(m_standin.httpBase() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return finish(m_nam.post(request, body));
}

QJsonObject tst_standin::json(QNetworkReply* reply, QByteArray* body)
{
    // Bytes read here are gone from the reply, and a second readAll() would return nothing. That
    // is why the raw body is handed out through the pointer.
    const QByteArray data = reply->readAll();
    if (body)
        *body = data;
    // A body that is not a JSON object gives an empty object, whose errorCode then reads as 0 and
    // matches none of the codes expected in these tests.
    return QJsonDocument::fromJson(data).object();
}

void tst_standin::recordsFieldsExactlyInOrder_data()
{
    // Each value would change or split the form if it were sent raw or decoded wrongly. A plus
    // sign, for example, travels as 1%2B1, since a bare plus in a form stands for a blank, and
    // "two words" travels as two%20words.
    QTest::addColumn<QString>("value");
    QTest::newRow("plus") << "1+1";
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("equals") << "x=y";
    QTest::newRow("percent") << "100%";
    QTest::newRow("blank") << "two words";
    QTest::newRow("non-ASCII") << QString::fromUtf8("中文 ümlaut");
    QTest::newRow("control byte") << QString(QChar(1));
    QTest::newRow("empty") << QString();
}

void tst_standin::recordsFieldsExactlyInOrder()
{
    QFETCH(QString, value);
    // Deliberately not in name order: the record keeps the order of the wire.
    const QVector<QPair<QString, QString>> fields { { "zeta", "first" }, { "v", value }, { "alpha", "last" } };

    // The same pairs are sent twice, first as a form body and then as a query, because the service
    // keeps them in separate members of the record.
    QNetworkReply* posted = postForm("/new/KqV1/Public/test", encodeForm(fields));
    QCOMPARE(posted->error(), QNetworkReply::NoError);

    QUrl url(m_standin.httpBase() + "/new/KqV1/Public/test");
    // The text is already percent-encoded, and QUrl keeps valid escapes as they are. Setting the
    // raw value instead would let an ampersand in it start a new pair.
    url.setQuery(QString::fromLatin1(encodeForm(fields)));
    QNetworkReply* fetched = finish(m_nam.get(QNetworkRequest(url)));
    QCOMPARE(fetched->error(), QNetworkReply::NoError);

    const QVector<StandInService::Request> records = m_standin.requests();
    // One record for each request, oldest first, which is why index 0 is the POST and index 1 the
    // GET.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].method, QString("POST"));
    QCOMPARE(records[0].contentType, QString("application/x-www-form-urlencoded"));
    QCOMPARE(records[0].form, fields);
    QCOMPARE(records[1].method, QString("GET"));
    // The decoded pairs are compared together with the undecoded query below, so both the
    // splitting and the raw text from the wire are pinned down.
    QCOMPARE(records[1].queryItems, fields);
    QCOMPARE(records[1].query, QString::fromLatin1(encodeForm(fields)));
}

void tst_standin::recordsMultipartParts()
{
    // The length is given because the bytes are binary data: 21 characters plus the literal's
    // terminating zero make 22. Size, digest and saved copy are all compared with this full array,
    // final zero included.
    const QByteArray archive = QByteArray("PK\x03\x04 not really a zip", 22);
    // Created without a parent, and it has to stay alive until the upload is over, since the
    // manager reads the parts while sending.
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, "application/zip");
    // The client writes the file part's disposition without blanks.
    file.setRawHeader("Content-Disposition", "form-data;name=\"appLog\";filename=\"run 1.zip\"");
    file.setBody(archive);
    multipart->append(file);
    QHttpPart text;
    text.setRawHeader("Content-Disposition", "form-data; name=\"source\"");
    text.setBody("15");
    multipart->append(text);
    QHttpPart control;
    control.setRawHeader("Content-Disposition", "form-data; name=\"chatPic\"");
    // A single byte of value 1, to show that a control character in a text part comes through
    // unchanged.
    control.setBody(QByteArray(1, '\x01'));
    multipart->append(control);

    QNetworkReply* reply
        = finish(m_nam.post(QNetworkRequest(QUrl(m_standin.httpBase() + studentBase + "/Public/pcLogUpload")), multipart));
    // Handing the parts to the reply ties their lifetime to it, so cleanup() frees both together.
    multipart->setParent(reply);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(json(reply).value("errorCode").toInt(), 200);

    const QVector<StandInService::Request> records = m_standin.requests();
    QCOMPARE(records.size(), 1);
    const QJsonArray parts = records[0].parts;
    // Three parts in the order they were appended: the file, then the two texts. The indexes below
    // rely on that order.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].toObject().value("name").toString(), QString("appLog"));
    QCOMPARE(parts[0].toObject().value("filename").toString(), QString("run 1.zip"));
    QCOMPARE(parts[0].toObject().value("contentType").toString(), QString("application/zip"));
    QCOMPARE(parts[0].toObject().value("size").toInt(), archive.size());
    QCOMPARE(parts[0].toObject().value("md5").toString().toLatin1(), md5Hex(archive));
    // The record holds only a path for the file part, so the content is read back from disk. This
    // works because the service saves on the machine the test runs on.
    QFile saved(parts[0].toObject().value("savedPath").toString());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), archive);
    QCOMPARE(parts[1].toObject().value("value").toString(), QString("15"));
    QCOMPARE(parts[2].toObject().value("value").toString(), QString(QChar(1)));
    // Text parts double as form fields, in order.
    QCOMPARE(records[0].form, (QVector<QPair<QString, QString>> { { "source", "15" }, { "chatPic", QString(QChar(1)) } }));
}

void tst_standin::signInSetsSessionCookie_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("userId");

    // Students and teachers send the hexadecimal MD5 of the password, while the administrator row
    // sends the password itself under a different user field, "account".
    const auto md5 = [](const QString& text) { return QString::fromLatin1(md5Hex(text.toUtf8())); };
    const StandInService::Account student = StandInService::student();
    const StandInService::Account teacher = StandInService::teacher();
    const StandInService::Account admin = StandInService::administrator();
    QTest::newRow("student") << "/new/NV1/PcStudents/login"
                             << encodeForm({ { "password", md5(student.password) }, { "username", student.username } })
                             << 200 << student.id;
    // The right password sent without hashing must be refused with 410, which differs from the 404
    // for a name the service does not know.
    QTest::newRow("student, plain password") << "/new/NV1/PcStudents/login"
                                             << encodeForm({ { "password", student.password },
                                                             { "username", student.username } })
                                             << 410 << QString();
    QTest::newRow("unknown user") << "/new/NV1/PcStudents/login"
                                  << encodeForm({ { "password", md5("x") }, { "username", "nobody" } }) << 404
                                  << QString();
    QTest::newRow("teacher") << "/NV1/PcTeacher/login"
                             << encodeForm({ { "password", md5(teacher.password) }, { "username", teacher.username } })
                             << 200 << teacher.id;
    QTest::newRow("administrator") << "/hook/NV1/PcUser/login"
                                   << encodeForm({ { "account", admin.username }, { "password", admin.password } })
                                   << 200 << admin.id;
}

void tst_standin::signInSetsSessionCookie()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, errorCode);
    QFETCH(QString, userId);

    QNetworkReply* reply = postForm(path, body);
    // A refused sign-in is still a successful HTTP exchange; the refusal is in errorCode inside
    // the body. The network error therefore has to be clear in each row.
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    const QJsonObject answer = json(reply);
    QCOMPARE(answer.value("errorCode").toInt(), errorCode);
    // Asking for the root address finds just cookies whose path covers the whole site. The jar was
    // renewed after the previous row, so a cookie found here comes from this answer.
    const QList<QNetworkCookie> cookies = m_nam.cookieJar()->cookiesForUrl(QUrl(m_standin.httpBase() + "/"));
    if (errorCode == 200) {
        QCOMPARE(answer.value("errorMsg").toString(), QString());
        QCOMPARE(answer.value("data").toObject().value("id").toString(), userId);
        QCOMPARE(cookies.size(), 1);
        QCOMPARE(cookies.first().name(), QByteArray("PHPSESSID"));
        QVERIFY(!cookies.first().value().isEmpty());
    } else {
        QVERIFY(!answer.value("errorMsg").toString().isEmpty());
        // A failed sign-in must leave no cookie at all, or the client would carry a session
        // identifier without being signed in.
        QVERIFY(cookies.isEmpty());
    }
}

void tst_standin::sessionGuardsStudentData()
{
    // The same request is made three times: before the sign-in, with a session and after the
    // session has expired. Only the session differs, so it alone accounts for the change from 401
    // to 200 and back.
    const QString dayCounts = studentBase + "/PcStudents/getBookedClassListNew?gmt_offset=0";
    QCOMPARE(json(get(dayCounts)).value("errorCode").toInt(), 401);

    const StandInService::Account student = StandInService::student();
    // The answer is not checked here; the 200 of the next request shows that the sign-in worked.
    postForm(studentBase + "/PcStudents/login",
             encodeForm({ { "password", QString::fromLatin1(md5Hex(student.password.toUtf8())) },
                          { "username", student.username } }));
    QNetworkReply* reply = get(dayCounts);
    QCOMPARE(json(reply).value("errorCode").toInt(), 200);
    // The last record belongs to the request just answered, so this shows that the client really
    // sent the cookie and was not let in without one.
    QVERIFY(m_standin.requests().last().cookie.startsWith("PHPSESSID="));

    // Sessions end on the service's side while the client keeps its cookie. The 401 that follows
    // is thus the answer to an outdated cookie, not to a missing one.
    QVERIFY(m_standin.expireSessions());
    QCOMPARE(json(get(dayCounts)).value("errorCode").toInt(), 401);
}

void tst_standin::faultAnswers_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("errorCode"); // -1: the body is not JSON
    QTest::addColumn<QByteArray>("bodyStart");

    const QString path = studentBase + "/Public/allNotice";
    // With errorCode the service still answers HTTP 200 and a JSON envelope, and only the code
    // inside changes. The status and body knobs replace the envelope with something that does not
    // parse.
    QTest::newRow("errorCode") << QJsonObject { { "path", path }, { "errorCode", 500 }, { "errorMsg", "boom" } } << 200
                               << 500 << QByteArray("{");
    QTest::newRow("HTTP status") << QJsonObject { { "path", path }, { "status", 502 } } << 502 << -1
                                 << QByteArray("stand-in status 502");
    QTest::newRow("not JSON") << QJsonObject { { "path", path }, { "body", "<html>maintenance</html>" } } << 200 << -1
                              << QByteArray("<html>maintenance");
    // With prefix set, the path matches by its beginning: "/Public/" under the student base also
    // catches the "/Public/allNotice" requested by the test.
    QTest::newRow("prefix") << QJsonObject { { "path", studentBase + "/Public/" }, { "prefix", true }, { "errorCode", 403 } }
                            << 200 << 403 << QByteArray("{");
    // The fault sits on bannerList while the test asks for allNotice, so the normal 200 has to
    // come through.
    QTest::newRow("other path untouched") << QJsonObject { { "path", studentBase + "/Public/bannerList" },
                                                           { "errorCode", 500 } }
                                          << 200 << 200 << QByteArray("{");
}

void tst_standin::faultAnswers()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, httpStatus);
    QFETCH(int, errorCode);
    QFETCH(QByteArray, bodyStart);

    QVERIFY2(m_standin.setFault(fault), qPrintable(m_standin.errorString()));
    QNetworkReply* reply = get(studentBase + "/Public/allNotice");
    // The status is read from the attribute because it is there for error answers too; the 502 row
    // also sets a network error on the reply.
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), httpStatus);
    QByteArray body;
    const QJsonObject answer = json(reply, &body);
    // The body is passed as the failure message, so a mismatch prints what the service really
    // sent.
    QVERIFY2(body.startsWith(bodyStart), body.constData());
    if (errorCode >= 0)
        QCOMPARE(answer.value("errorCode").toInt(), errorCode);
    else
        QVERIFY(QJsonDocument::fromJson(body).isNull());
}

void tst_standin::faultCountRunsOut()
{
    // A misspelt knob is refused rather than silently ignored.
    QVERIFY(!m_standin.setFault({ { "path", "/x" }, { "errorcode", 500 } }));
    // The message has to name the rejected knob, so that a spelling mistake in a test can be found
    // from the output.
    QVERIFY(m_standin.errorString().contains("errorcode"));

    const QString path = studentBase + "/Public/bannerList";
    // The count covers matching requests: with 2, the first and second answer 500 and the third is
    // back to the normal 200.
    QVERIFY(m_standin.setFault({ { "path", path }, { "errorCode", 500 }, { "count", 2 } }));
    QCOMPARE(json(get(path)).value("errorCode").toInt(), 500);
    QCOMPARE(json(get(path)).value("errorCode").toInt(), 500);
    QCOMPARE(json(get(path)).value("errorCode").toInt(), 200);
}

void tst_standin::delayHoldsTheAnswer()
{
    const QString path = "/new/KqV1/Public/test";
    QVERIFY(m_standin.setFault({ { "path", path }, { "delayMs", 400 } }));
    QElapsedTimer clock;
    // Started after the fault is set, so the time spent on that control call does not count
    // towards the 400 ms.
    clock.start();
    QNetworkReply* reply = get(path);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Only a lower limit is checked. An upper one would make the result depend on how busy the
    // machine is.
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
}

void tst_standin::hangEndsOnResetWithoutBlockingOthers()
{
    const QString path = "/new/KqV1/Public/test";
    QVERIFY(m_standin.setFault({ { "path", path }, { "hang", true } }));
    // Sent without finish(), which would wait out its whole time limit on a request that is not
    // going to be answered yet. The parent is set by hand instead, so that cleanup() still finds
    // the reply.
    QNetworkReply* hanging = m_nam.get(QNetworkRequest(QUrl(m_standin.httpBase() + path)));
    hanging->setParent(this);
    // Waits until the service has recorded the request. From then on it is known to be held by the
    // service rather than still on its way.
    QTRY_COMPARE(m_standin.requestsTo(path).size(), 1);

    // Other requests are served meanwhile, also several at once.
    QList<QNetworkReply*> others;
    // All four are started before the first wait, so they overlap. Together with the hanging one
    // they need five connections, within the six that Qt opens to one host at a time.
    for (int i = 0; i < 4; ++i)
        others << m_nam.get(QNetworkRequest(QUrl(m_standin.httpBase() + studentBase + "/Public/bannerList")));
    for (QNetworkReply* other : others) {
        finish(other);
        QCOMPARE(other->error(), QNetworkReply::NoError);
    }
    QVERIFY(!hanging->isFinished());

    // Reset releases the held request with a proper answer instead of dropping the connection,
    // hence NoError below.
    QVERIFY(m_standin.reset());
    QTRY_VERIFY(hanging->isFinished());
    QCOMPARE(hanging->error(), QNetworkReply::NoError);
}

void tst_standin::closeMidBodyDropsTheConnection()
{
    const QByteArray content(100000, 'x');
    QVERIFY(!m_standin.publishFile("cut.bin", content).isEmpty());
    // The connection ends after 1000 of the 100000 bytes, far enough from both ends to be a cut in
    // the middle of the body.
    QVERIFY(m_standin.setFault({ { "path", "/files/cut.bin" }, { "closeAfterBytes", 1000 } }));
    QNetworkRequest request(QUrl(m_standin.httpBase() + "/files/cut.bin"));
    // Setting this header by hand turns off Qt's own request for compression and its automatic
    // unpacking, so the length header and the byte count both refer to the plain file.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = finish(m_nam.get(request));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    // The header still announces the full 100000 bytes. That is how the client can tell a cut
    // download from a short file.
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), qint64(content.size()));
    QVERIFY(reply->readAll().size() < content.size());
}

void tst_standin::throttleSlowsTheDownload()
{
    const QByteArray content(30000, 'y');
    QVERIFY(!m_standin.publishFile("slow.bin", content).isEmpty());
    QVERIFY(m_standin.setFault({ { "path", "/files/slow.bin" }, { "throttleBytesPerSecond", 40000 } }));
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = get("/files/slow.bin");
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Slowing down must not lose or reorder anything, so the content is compared as well as the
    // time.
    QCOMPARE(reply->readAll(), content);
    // 30000 bytes at 40000 bytes/s cannot arrive sooner than about 0.7 s.
    QVERIFY2(clock.elapsed() >= 600, qPrintable(QString::number(clock.elapsed())));
}

void tst_standin::generatedDownloadMatchesItsMd5()
{
    // 3145745 bytes: three mebibytes and 17 more, so the length is not a whole number of blocks of
    // any usual size.
    const qint64 size = 3 * 1024 * 1024 + 17;
    const QString md5 = m_standin.publishGenerated("big.bin", size, 7);
    // The digest comes from the service and is compared below with one computed over the
    // downloaded bytes, which covers generation and the transfer over HTTPS together.
    QCOMPARE(md5.size(), 32);
    QNetworkReply* reply = get("/files/big.bin", true);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), size);
    const QByteArray body = reply->readAll();
    QCOMPARE(body.size(), size);
    QCOMPARE(QString::fromLatin1(md5Hex(body)), md5);
    // The same seed gives the same content.
    QCOMPARE(m_standin.publishGenerated("again.bin", size, 7), md5);
}

void tst_standin::redirectLeadsToTheFile()
{
    const QByteArray content("redirected content");
    QVERIFY(!m_standin.publishFile("moved.txt", content).isEmpty());
    // The target is the part of the path after "/redirect". The policy set below makes the manager
    // follow the redirect by itself; it allows a change of address unless that leads from HTTPS to
    // HTTP.
    QNetworkRequest request(QUrl(m_standin.httpBase() + "/redirect/files/moved.txt"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = finish(m_nam.get(request));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // After a followed redirect, url() gives the final address, which proves that the content did
    // not come straight from the first one.
    QCOMPARE(reply->url().path(), QString("/files/moved.txt"));
    QCOMPARE(reply->readAll(), content);

    // The same through a knob on any path.
    QVERIFY(m_standin.setFault({ { "path", "/files/old-name.txt" }, { "redirect", "/files/moved.txt" } }));
    QNetworkRequest knob(QUrl(m_standin.httpBase() + "/files/old-name.txt"));
    knob.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* redirected = finish(m_nam.get(knob));
    QCOMPARE(redirected->error(), QNetworkReply::NoError);
    QCOMPARE(redirected->readAll(), content);
}

void tst_standin::httpsNeedsTheCa()
{
    // Trusted through the default configuration (trustCa in initTestCase).
    QNetworkReply* trusted = get("/new/KqV1/Public/test", true);
    QCOMPARE(trusted->error(), QNetworkReply::NoError);
    QCOMPARE(json(trusted).value("errorCode").toInt(), 200);

    // Without the CA the same request is refused.
    QNetworkAccessManager plain;
    QNetworkRequest request(QUrl(m_standin.httpsBase() + "/new/KqV1/Public/test"));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The default configuration contains the service's CA since trustCa(), so the list is replaced
    // by the system's own certificates for this one request.
    config.setCaCertificates(QSslConfiguration::systemCaCertificates());
    request.setSslConfiguration(config);
    QNetworkReply* refused = plain.get(request);
    // The spy is attached before the event loop runs again; the signal is emitted during the
    // handshake and would otherwise be missed. Nothing calls ignoreSslErrors(), so the handshake
    // then fails.
    QSignalSpy sslErrors(refused, &QNetworkReply::sslErrors);
    QTRY_VERIFY(refused->isFinished());
    QCOMPARE(refused->error(), QNetworkReply::SslHandshakeFailedError);
    QCOMPARE(sslErrors.size(), 1);
    delete refused;
    plain.clearConnectionCache();

    // "localhost" is covered by the certificate as well.
    QNetworkReply* byName = finish(m_nam.get(
        QNetworkRequest(QUrl(QString("https://localhost:%1/new/KqV1/Public/test").arg(m_standin.httpsPort())))));
    QCOMPARE(byName->error(), QNetworkReply::NoError);
}

// Generates main(). The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(tst_standin)
#include "tst_standin.moc"
