#include <QtTest>

#include "DeployStandIn.h"
#include "OutcomeRecorder.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// What goes over the wire: field order, encoding of awkward values, multipart layout, the
// session cookie. Every check reads the stand-in's own record of the request.
class tst_HttpWire : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;

    // Puts the address together by hand, so the tests of the manager do not depend on the role and
    // line rules of OrvelHttpApi.
    QString api(const QString &path) const { return m_standin.httpsBase() + "/new/NV1" + path; }

    // Runs a request to its end and returns the stand-in's record of it.
    template<typename Request>
    StandInService::Request run(Request *request)
    {
        // The recorder has to be attached before the wait below runs the event loop, or the
        // outcome could be missed. A template is used because plain requests and file requests are
        // different classes.
        OutcomeRecorder rec(request);
        // A request that has not finished after ten seconds gives an empty record, so the caller's
        // comparisons fail instead of the test hanging.
        if (!QTest::qWaitFor([&] { return rec.finished(); }, 10000))
            return {};
        // Requests run one at a time, so the newest record is the one for this request. The
        // request may already be deleted here; callers must use the returned record.
        const QVector<StandInService::Request> all = m_standin.requests();
        return all.isEmpty() ? StandInService::Request() : all.last();
    }

    // Keeps order and duplicates, which is what the order test needs; a map would hide both.
    static QStringList names(const QVector<QPair<QString, QString>> &items)
    {
        QStringList out;
        for (const auto &item : items)
            out << item.first;
        return out;
    }

    static QString writeFile(const QString &name, const QByteArray &data)
    {
        return TestSupport::writeFile(TestSupport::testTmpDir() + "/" + name, data);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
    }

    // Without this, records of an earlier row would still be in the list that run() reads.
    void init() { QVERIFY(m_standin.reset()); }

    void fieldsGoOutInAscendingOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("GET") << "GET";
        QTest::newRow("POST") << "POST";
        QTest::newRow("multipart") << "multipart";
    }
    void fieldsGoOutInAscendingOrder()
    {
        QFETCH(QString, method);
        // QMap sorts by key, so the order of the insert calls has no influence. Comparison is by
        // character code: "Z" comes before "a", and "a" before the longer "a_b".
        QMap<QString, QString> fields;
        fields.insert("version", "2.0.4.0");
        fields.insert("type", "15");
        fields.insert("Zeta", "capital letters sort first");
        fields.insert("a_b", "x");
        fields.insert("a", "y");
        const QStringList order{"Zeta", "a", "a_b", "type", "version"};

        StandInService::Request record;
        if (method == "GET") {
            record = run(OrvelHttpManager::instance().get(api("/Public/allNotice"), fields, 0));
            QCOMPARE(names(record.queryItems), order);
        } else if (method == "POST") {
            record = run(OrvelHttpManager::instance().post(api("/Public/allNotice"), fields, 0));
            QCOMPARE(record.contentType, QStringLiteral("application/x-www-form-urlencoded"));
            QCOMPARE(names(record.form), order);
        } else {
            const QString file = writeFile("order.txt", "hello");
            // The fourth argument names the file's own part; the text fields keep their own names.
            record = run(OrvelHttpManager::instance().upload(api("/Public/chatPic"), file, fields, "chatPic", 0));
            QStringList partNames;
            for (const QJsonValue &part : record.parts)
                partNames << part.toObject().value("name").toString();
            // The file part comes first, then the text fields in ascending order.
            QCOMPARE(partNames, QStringList{"chatPic"} + order);
            // Reached only if the comparison above held, so there is a first part to take.
            const QJsonObject filePart = record.parts.first().toObject();
            QCOMPARE(filePart.value("filename").toString(), QStringLiteral("order.txt"));
            // The type follows from the .txt suffix, by the rule that mimeType() tests.
            QCOMPARE(filePart.value("contentType").toString(), QStringLiteral("text/plain"));
            // The checksum covers the content of the part, so it shows that the file's bytes
            // arrived unchanged.
            QCOMPARE(filePart.value("md5").toString(),
                     QString(QCryptographicHash::hash("hello", QCryptographicHash::Md5).toHex()));
        }
        // An upload is a POST too; only its body is laid out differently.
        QCOMPARE(record.method, method == "GET" ? QStringLiteral("GET") : QStringLiteral("POST"));
    }

    // Each value breaks in its own way if encoding is left out or done twice. A bare plus would be
    // read as a space, an ampersand would start a new field and a hash would cut off the query.
    // "%41" would turn into "A", and "%zz" is no valid escape at all. The empty value must still
    // arrive as a field.
    void trickyValuesArriveExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plus") << "1+1";
        QTest::newRow("ampersand and equals") << "a&b=c";
        QTest::newRow("percent") << "100% %41 %zz";
        QTest::newRow("space") << " two  spaces ";
        QTest::newRow("chinese") << QString::fromUtf8("中文 测试");
        QTest::newRow("emoji") << QString::fromUtf8("😀");
        QTest::newRow("control one") << QString(QChar(1));
        QTest::newRow("brackets and hash") << "[0]#frag?q";
        QTest::newRow("json") << "{\"class_id\":\"7\",\"x\":[1,2]}";
        QTest::newRow("empty") << "";
    }
    void trickyValuesArriveExactly()
    {
        QFETCH(QString, value);
        // The second name has brackets, so names are put to the test as well as values.
        const QMap<QString, QString> fields{{"q", value}, {"k[0]", value}};
        const QString file = writeFile("tricky.png", "png");

        const StandInService::Request get = run(OrvelHttpManager::instance().get(api("/Public/allNotice"), fields, 0));
        const StandInService::Request post = run(OrvelHttpManager::instance().post(api("/Public/allNotice"), fields, 0));
        const StandInService::Request multi =
            run(OrvelHttpManager::instance().upload(api("/Public/chatPic"), file, fields, "chatPic", 0));

        // Ascending order again, so "k[0]" comes before "q" although it is written second above.
        const QVector<QPair<QString, QString>> expected{{"k[0]", value}, {"q", value}};
        QCOMPARE(get.queryItems, expected);
        QCOMPARE(post.form, expected);
        // Part 0 is the file, so the two text fields are parts 1 and 2.
        QCOMPARE(multi.parts.at(1).toObject().value("value").toString(), value);
        QCOMPARE(multi.parts.at(2).toObject().value("value").toString(), value);
    }

    void getWithoutFieldsKeepsTheUrlsQuery()
    {
        // With no fields the query passes through untouched: "%2B" is neither decoded nor encoded
        // again, and b stays before a. Sending a stored full URL again depends on this.
        const StandInService::Request kept =
            run(OrvelHttpManager::instance().get(api("/Public/allNotice") + "?b=2&a=1%2B1", {}, 0));
        QCOMPARE(kept.query, QStringLiteral("b=2&a=1%2B1"));

        // Fields given by the caller replace the query in the URL and are not merged with it, so
        // b=2 is gone.
        const StandInService::Request replaced =
            run(OrvelHttpManager::instance().get(api("/Public/allNotice") + "?b=2", {{"c", "3"}}, 0));
        QCOMPARE(replaced.query, QStringLiteral("c=3"));
    }

    void resentFullUrlCarriesTheSameFields()
    {
        // A failed tracking request is kept by its full URL and sent again later.
        const QString data = QString::fromUtf8("{\"perf\":{\"net\":\"1+1 & 100% 中\"}}");
        // Gives the tracking path a fixed answer, status 200 with an empty body.
        QVERIFY(m_standin.setFault({{"path", "/logstores/tarvo-platform-log/track"}, {"status", 200}, {"body", ""}}));
        OrvelRequest *first = OrvelHttpApi::requestLogTrack(0, 2, QStringLiteral("30001"), data);
        // Read before run(), because the request may no longer exist once it has finished.
        const QString fullUrl = first->getUrlHasParam();
        const StandInService::Request original = run(first);
        const StandInService::Request resent = run(OrvelHttpApi::getAnyUrl(fullUrl));
        // Compares the decoded fields in order, so the full URL must hold all of them with their
        // encoding intact.
        QCOMPARE(resent.queryItems, original.queryItems);
        // Also checks against the original text; two requests damaged in the same way would pass
        // the comparison above.
        QCOMPARE(resent.field("data"), data);
    }

    void emptyPostSendsAnEmptyBody()
    {
        const StandInService::Request record =
            run(OrvelHttpManager::instance().post(api("/Public/allNotice"), {}, 0));
        // Even with no fields this stays a form POST, with the content type set and no bytes in
        // the body.
        QCOMPARE(record.method, QStringLiteral("POST"));
        QCOMPARE(record.raw.value("bodySize").toInt(), 0);
        QCOMPARE(record.contentType, QStringLiteral("application/x-www-form-urlencoded"));
    }

    void downloadAsksForTheUncompressedFile()
    {
        // The returned checksum is handed to the download, which ties the test to exactly these
        // 1000 bytes.
        const QString md5 = m_standin.publishFile("plain.txt", QByteArray(1000, 'z'));
        // The "plain" folder is not created here.
        const QString dest = TestSupport::testTmpDir() + "/plain/plain.txt";
        const StandInService::Request record = run(
            OrvelHttpManager::instance().download(m_standin.httpsBase() + "/files/plain.txt", dest, md5, 0, false));
        // "identity" asks the server not to compress the answer, so the bytes on the wire are
        // those of the file itself.
        QCOMPARE(record.headers.value("accept-encoding").toString(), QStringLiteral("identity"));
        QVERIFY(QFile::exists(dest));
    }

    void sessionCookieIsCapturedAndSent()
    {
        const StandInService::Account student = StandInService::student();
        // Drops a session left over from an earlier test, so the id read below can only come from
        // this sign-in.
        OrvelHttpManager::instance().setSessionId(QString());
        run(OrvelHttpApi::requestStudentLogin(student.username, student.password));
        const QString first = OrvelHttpManager::instance().getSessionId();
        QVERIFY(!first.isEmpty());

        // The cookie goes back with the next request.
        const StandInService::Request next = run(OrvelHttpApi::requestAllNotice());
        QVERIFY2(next.cookie.contains("PHPSESSID=" + first), qPrintable(next.cookie));

        // A later sign-in that sets a new cookie wins over the one that was sent.
        run(OrvelHttpApi::requestStudentLogin(student.username, student.password));
        const QString second = OrvelHttpManager::instance().getSessionId();
        QVERIFY(!second.isEmpty());
        // The ids must differ, or the check below could not tell the new cookie from the old one.
        QVERIFY(second != first);
        const StandInService::Request after = run(OrvelHttpApi::requestAllNotice());
        QVERIFY2(after.cookie.contains("PHPSESSID=" + second), qPrintable(after.cookie));
    }

    void logsHoldNoSecrets()
    {
        // A message handler is a plain function pointer, so the lambda cannot capture anything. A
        // static list can be used without a capture, and it is cleared because it lives on after
        // the test.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &msg) { messages << msg; });

        const StandInService::Account student = StandInService::student();
        run(OrvelHttpApi::requestStudentLogin(student.username, student.password));
        const QString session = OrvelHttpManager::instance().getSessionId();
        // Kept in a variable, so that its answer can be read before run() takes it to its end.
        OrvelRequest *tokenRequest = OrvelHttpApi::requestStudentFastLandToken();
        QString token;
        connect(tokenRequest, &OrvelRequest::onSuccess, this, [&token](const QString &answer) {
            token = QJsonDocument::fromJson(answer.toUtf8()).object().value("data").toObject().value("fastland_id").toString();
        });
        run(tokenRequest);
        // Answers that fail still carry what they carry.
        QVERIFY(m_standin.setFault({{"path", "/new/NV1/Public/allNotice"}, {"body", "token=HIDDEN-1"}, {"count", 1}}));
        run(OrvelHttpApi::requestAllNotice());
        QVERIFY(m_standin.setFault({{"path", "/new/NV1/Public/allNotice"}, {"errorCode", 401}, {"errorMsg", "x"}, {"count", 1}}));
        // The marker sits in the query this time, so the URL itself is what must not appear in
        // full in the log.
        run(OrvelHttpManager::instance().get(api("/Public/allNotice") + "?token=HIDDEN-2", {}, 0));
        // No file of this name is published in this test, so the download's failure path is
        // covered as well, again with a marker in the URL.
        run(OrvelHttpManager::instance().download(m_standin.httpsBase() + "/files/none.bin?sign=HIDDEN-3",
                                                  TestSupport::testTmpDir() + "/none.bin", QString(), 0, false));
        // The old handler goes back before the checks, so their own output no longer lands in the
        // list.
        qInstallMessageHandler(previous);

        // An empty string is contained in any text, so the search below means something only if a
        // session and a token were really obtained.
        QVERIFY(!session.isEmpty());
        QCOMPARE(token.size(), 32);
        const QString all = messages.join('\n');
        // Shows that request logging was captured. With an empty log, the search below would pass
        // without having tested anything.
        QVERIFY(all.contains("request url"));
        // The password is looked for as typed and as its MD5 hash, because the login sends the
        // hash.
        for (const QString &secret : {student.password, OrvelHelper::getMd5(student.password), session, token,
                                      QString("HIDDEN-1"), QString("HIDDEN-2"), QString("HIDDEN-3")})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }

    // The status alone decides here. A body with errorCode 1 still counts as success, since the
    // log service does not answer in the API's own format, and a failure carries the status in its
    // last number.
    void logTrackSucceedsOnAny2xx_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("200 empty") << 200 << "" << "success";
        QTest::newRow("204") << 204 << "" << "success";
        QTest::newRow("200 not an envelope") << 200 << "{\"errorCode\":1}" << "success";
        QTest::newRow("500") << 500 << "" << "fail:2:500";
    }
    void logTrackSucceedsOnAny2xx()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, outcome);
        QVERIFY(m_standin.setFault(
            {{"path", "/logstores/tarvo-platform-log/track"}, {"status", status}, {"body", body}}));
        OutcomeRecorder rec(OrvelHttpApi::requestLogTrack(3, 2, QStringLiteral("30001"), "{}"));
        QTRY_VERIFY(rec.finished());
        // Comparing the whole list also shows that there was one outcome only and that finish came
        // after it.
        QCOMPARE(rec.events, QStringList({outcome, "finish"}));
    }

    // The type depends on the text after the last dot, without regard to case. "a.tar.gz" is thus
    // judged as "gz", which is not in the list and gets the general binary type, as does a name
    // with no dot.
    void mimeType_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mime");
        QTest::newRow("JPG") << "/x/a.JPG" << "image/jpeg";
        QTest::newRow("jpeg") << "a.jpeg" << "image/jpeg";
        QTest::newRow("png") << "a.png" << "image/png";
        QTest::newRow("gif") << "a.gif" << "image/gif";
        QTest::newRow("zip") << "a.zip" << "application/zip";
        QTest::newRow("txt") << "a.txt" << "text/plain";
        QTest::newRow("tar.gz") << "a.tar.gz" << "application/octet-stream";
        QTest::newRow("no dot") << "/x/README" << "application/octet-stream";
    }
    void mimeType()
    {
        QFETCH(QString, path);
        QFETCH(QString, mime);
        QCOMPARE(OrvelHttpManager::getMimeType(path), mime);
    }
};

// A second main(), so this test has to be built as a separate program from the other one.
QTEST_MAIN(tst_HttpWire)
#include "tst_httpwire.moc"
