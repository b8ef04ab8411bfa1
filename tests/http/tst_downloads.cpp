#include <QtTest>

#include "DeployStandIn.h"
#include "OutcomeRecorder.h"
#include "StallServer.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "http/OrvelDownloadSink.h"
#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelHttpTiming.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpServer>

// Downloads land at their destination only complete and verified; every failure leaves the
// folder as it was.
class tst_Downloads : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;
    QByteArray m_content;
    QString m_md5;
    QString m_dir;

    // Hidden files are listed too, so a temporary file left under a dotted name would be noticed.
    // Folders are not listed.
    QStringList folderContent() const
    {
        return QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A file that cannot be opened reads as empty, so tests that expect no file look at
    // folderContent() instead.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The recorder is connected in the same call that starts the request, before the event loop
    // can deliver an outcome. The caller owns the recorder. An empty md5 means that no digest is
    // checked.
    OutcomeRecorder *download(const QString &url, const QString &dest, const QString &md5, bool testSpeed = false)
    {
        return new OutcomeRecorder(OrvelHttpManager::instance().download(url, dest, md5, 0, testSpeed));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
        // The i / 7 term keeps the pattern from simply repeating every 256 bytes, so a shifted or
        // swapped piece changes the content.
        for (int i = 0; i < 300000; ++i)
            m_content.append(char(i * 31 + i / 7));
        m_md5 = m_standin.publishFile("course.pdf", m_content);
        // The service's digest must equal a lower-case hex MD5 computed here, since later tests
        // pass it on as the expected value.
        QCOMPARE(m_md5, QString(QCryptographicHash::hash(m_content, QCryptographicHash::Md5).toHex()));
    }

    // Runs before every data row. The file published in initTestCase() has to survive the
    // service's reset, as it is not published again.
    void init()
    {
        QVERIFY(m_standin.reset());
        // The row's name is part of the path, with spaces replaced: the last digest row uses
        // "dl-digest-upper_case/". Tests without rows end in a bare "-".
        m_dir = TestSupport::testTmpDir() + "/dl-" + QString::fromLatin1(QTest::currentTestFunction()) + "-"
            + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + "/";
        // Clears what an earlier run may have left, which would upset the folder comparisons.
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
    }

    // The window is a global setting. Restoring it here also covers a test that failed halfway, so
    // a shortened window does not reach the next one.
    void cleanup() { OrvelHttpTiming::setSpeedTestWindowMs(OrvelHttpTiming::kDefaultSpeedWindowMs); }

    // MATCH and UPPER are markers that digest() replaces with the real digest. The upper-case row
    // fixes that the comparison is case-sensitive: the right digest in capitals still fails.
    void digest_data()
    {
        QTest::addColumn<QString>("md5");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("matching") << "MATCH" << "success";
        QTest::newRow("none") << "" << "success";
        QTest::newRow("different") << "0123456789abcdef0123456789abcdef" << "fail:6:-555";
        QTest::newRow("upper case") << "UPPER" << "fail:6:-555";
    }
    void digest()
    {
        QFETCH(QString, md5);
        QFETCH(QString, outcome);
        if (md5 == "MATCH")
            md5 = m_md5;
        if (md5 == "UPPER")
            md5 = m_md5.toUpper();
        // The folder does not exist yet: it is made for the download.
        m_dir += "new/folder/";
        const QString dest = m_dir + "course.pdf";

        QVector<float> progress;
        QScopedPointer<OutcomeRecorder> rec;
        // Each progress report leaves a debug line with the address and the value, the last one 1.
        if (outcome == "success")
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^request file : .*/files/course\\.pdf.* progress : 1$"));
        {
            // The request is started directly rather than through download(), because onProgress
            // has to be connected as well before the first report.
            OrvelHttpFileRequest *request =
                OrvelHttpApi::downloadFile(m_standin.httpsBase() + "/files/course.pdf", dest, md5, false);
            connect(request, &OrvelHttpFileRequest::onProgress, this, [&progress](float p) { progress << p; });
            rec.reset(new OutcomeRecorder(request));
        }
        QTRY_VERIFY(rec->finished());
        // Comparing the whole list also proves that there was one outcome only, that "finish" came
        // last and that no "quit" slipped in.
        QCOMPARE(rec->events, QStringList({outcome, "finish"}));
        if (outcome == "success") {
            // The body goes to the file, so the success signal carries no text.
            QCOMPARE(rec->response, QString());
            QCOMPARE(readAll(dest), m_content);
            QCOMPARE(folderContent(), QStringList({"course.pdf"}));
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.last(), 1.0f);
            for (float p : progress)
                QVERIFY(p >= 0.0f && p <= 1.0f);
        } else {
            QCOMPARE(rec->errorText, QStringLiteral("md5 error !"));
            // The folder made for the download may stay, but neither the rejected file nor a
            // temporary one may be in it.
            QCOMPARE(folderContent(), QStringList());
        }
    }

    void sizesAroundTheChunk_data()
    {
        // The body is copied out of the reply into fixed-size buffers: every size must arrive
        // whole, whether it ends on a buffer's edge or not.
        QTest::addColumn<int>("size");
        // Taken from the sink itself, so the rows stay on the buffer's edges if its size changes.
        const int chunk = OrvelDownloadSink::kChunkBytes;
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("one short of a buffer") << chunk - 1;
        QTest::newRow("one buffer") << chunk;
        QTest::newRow("one past a buffer") << chunk + 1;
        QTest::newRow("many buffers") << 9 * chunk + 4321;
    }
    void sizesAroundTheChunk()
    {
        QFETCH(int, size);
        QByteArray content(size, Qt::Uninitialized);
        // The shifted term changes every 2048 bytes, so neighbouring blocks differ and a swapped
        // or repeated one is caught.
        for (int i = 0; i < size; ++i)
            content[i] = char((i * 131) ^ (i >> 11));
        const QString md5 = m_standin.publishFile("sized.bin", content);
        const QString dest = m_dir + "sized.bin";
        QScopedPointer<OutcomeRecorder> rec(download(m_standin.httpsBase() + "/files/sized.bin", dest, md5));
        QTRY_VERIFY(rec->finished());
        QCOMPARE(rec->events, QStringList({"success", "finish"}));
        QCOMPARE(readAll(dest), content);
    }

    // The same destination is used twice, first with a wrong digest and then with the right one.
    // The old content must stay untouched until the new file has been verified.
    void verifiedFileReplacesAnOldOneAndAFailureKeepsIt()
    {
        const QString dest = m_dir + "course.pdf";
        QFile old(dest);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();

        QScopedPointer<OutcomeRecorder> bad(
            download(m_standin.httpsBase() + "/files/course.pdf", dest, "0123456789abcdef0123456789abcdef"));
        QTRY_VERIFY(bad->finished());
        QCOMPARE(bad->events.first(), QStringLiteral("fail:6:-555"));
        QCOMPARE(readAll(dest), QByteArray("old content"));
        // Only the old file is there: the failed attempt left no partial file beside it.
        QCOMPARE(folderContent(), QStringList({"course.pdf"}));

        QScopedPointer<OutcomeRecorder> good(download(m_standin.httpsBase() + "/files/course.pdf", dest, m_md5));
        QTRY_VERIFY(good->finished());
        QCOMPARE(good->events.first(), QStringLiteral("success"));
        QCOMPARE(readAll(dest), m_content);
        QCOMPARE(folderContent(), QStringList({"course.pdf"}));
    }

    void unwritableDestination()
    {
        // A folder that cannot be made: its parent is a regular file.
        QFile blocker(m_dir + "blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QScopedPointer<OutcomeRecorder> rec(
            download(m_standin.httpsBase() + "/files/course.pdf", m_dir + "blocker/sub/course.pdf", m_md5));
        // Reported only after the creator had the chance to connect.
        QVERIFY(rec->events.isEmpty());
        QTRY_VERIFY(rec->finished());
        QCOMPARE(rec->events, QStringList({"fail:5:-10000", "finish"}));
        QCOMPARE(rec->errorText, QStringLiteral("create file error !"));
        // Nothing but the blocking file itself, so the attempt left no trace.
        QCOMPARE(folderContent(), QStringList({"blocker"}));
    }

    void redirectIsFollowed()
    {
        const QString dest = m_dir + "moved.pdf";
        QScopedPointer<OutcomeRecorder> rec(download(m_standin.httpsBase() + "/redirect/files/course.pdf", dest, m_md5));
        QTRY_VERIFY(rec->finished());
        QCOMPARE(rec->events, QStringList({"success", "finish"}));
        QCOMPARE(readAll(dest), m_content);
        // The redirect, then the file it points to. A request the previous test aborted may still
        // reach the service late, so the redirect's follow-up is found by order, not by count.
        QStringList paths;
        for (const auto &request : m_standin.requests())
            paths << request.path;
        QCOMPARE(paths.count("/redirect/files/course.pdf"), 1);
        // indexOf() gives -1 when the path is missing. The search starts at the redirect, so a
        // request for the file that came before it does not count; for the list redirect, file the
        // result is 1.
        QVERIFY2(paths.indexOf("/files/course.pdf", paths.indexOf("/redirect/files/course.pdf")) > 0,
                 qPrintable(paths.join(',')));
    }

    // belowBy is how many bytes short of the required amount the server stays while the speed is
    // being measured.
    void slowDownloadBoundary_data()
    {
        QTest::addColumn<int>("belowBy");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("one byte short") << 1 << "fail:7:-20000";
        QTest::newRow("exactly enough") << 0 << "success";
    }
    void slowDownloadBoundary()
    {
        QFETCH(int, belowBy);
        QFETCH(QString, outcome);
        // A short window keeps the test quick; the byte limit shrinks in proportion.
        const int window = 400;
        OrvelHttpTiming::setSpeedTestWindowMs(window);
        // 50 KB/s over the window: 1,536,000 bytes for the real 30 s.
        const qint64 needed = qint64(OrvelHttpTiming::kMinimumSpeedKBps * 1024 * window / 1000);
        // 50 * 1024 * 400 / 1000 = 20480. Written out so that a change of the minimum speed shows
        // up here and not as a puzzling outcome below.
        QCOMPARE(needed, qint64(20480));

        // The server sends 20479 or 20480 bytes and then holds back the rest of 25480, so the
        // download is still unfinished when the window ends.
        StallServer server(needed - belowBy, needed + 5000);
        const QString dest = m_dir + "slow.zip";
        QScopedPointer<OutcomeRecorder> rec(download(server.url("slow.zip"), dest, QString(), true));
        // Well past the window: either the rule has struck or it never will.
        QTest::qWait(window + 300);
        if (outcome == "success") {
            // Exactly the required amount is enough: the request is still running, and only now
            // does the server send the missing 5000 bytes or so.
            QVERIFY(rec->events.isEmpty());
            server.sendRest();
        }
        QTRY_VERIFY(rec->finished());
        QCOMPARE(rec->events, QStringList({outcome, "finish"}));
        QCOMPARE(folderContent(), outcome == "success" ? QStringList({"slow.zip"}) : QStringList());
    }

    void throttledStandInDownloadIsTooSlow()
    {
        OrvelHttpTiming::setSpeedTestWindowMs(300);
        // A window of 300 ms asks for 15360 bytes, while 2000 bytes per second bring only about
        // 600, so the result does not hang on exact timing.
        QVERIFY(m_standin.setFault({{"path", "/files/course.pdf"}, {"throttleBytesPerSecond", 2000}}));
        QScopedPointer<OutcomeRecorder> rec(download(m_standin.httpsBase() + "/files/course.pdf", m_dir + "c.pdf", m_md5, true));
        QTRY_VERIFY(rec->finished());
        QCOMPARE(rec->events, QStringList({"fail:7:-20000", "finish"}));
        QCOMPARE(rec->errorText, QStringLiteral("Slow download !"));
        QCOMPARE(folderContent(), QStringList());
    }

    void unknownTotalReportsNoProgress()
    {
        // A total of -1 makes the server leave out the length, so the client learns the end of the
        // body only from the connection closing.
        StallServer server(4000, -1);
        QVector<float> progress;
        OrvelHttpFileRequest *request = OrvelHttpManager::instance().download(server.url("x.bin"), m_dir + "x.bin", QString(), 0, false);
        connect(request, &OrvelHttpFileRequest::onProgress, this, [&progress](float p) { progress << p; });
        OutcomeRecorder rec(request);
        // Progress is reported at most every 100 ms: more data after a pause brings a report.
        QTest::qWait(250);
        server.sendMore(1000);
        QTRY_VERIFY(!progress.isEmpty());
        for (float p : progress)
            QCOMPARE(p, 0.0f);
        // With no total there is nothing left to send, so this just closes the connection.
        server.sendRest();
        QTRY_VERIFY(rec.finished());
        QCOMPARE(rec.events, QStringList({"success", "finish"}));
        // Checked again over the full range, because a last report at completion may differ from
        // 0.
        for (float p : progress)
            QVERIFY(p >= 0.0f && p <= 1.0f);
        // 4000 bytes at the start plus the 1000 sent later.
        QCOMPARE(QFileInfo(m_dir + "x.bin").size(), qint64(5000));
    }

    void sinkWritesManyChunksWholeAndInOrder()
    {
        // Chunks handed over faster than the disk takes them are written together; none may be
        // lost, doubled or reordered.
        const QString dest = m_dir + "chunks.bin";
        OrvelDownloadSink sink(dest);
        QVERIFY(sink.open());
        QByteArray all;
        for (int i = 0; i < 3000; ++i) {
            // Sizes run from 1 to 4000 and the letter changes with each chunk, so chunk 1 is 38
            // times 'b'. A lost or swapped chunk alters both the digest and the content.
            const QByteArray chunk(1 + (i * 37) % 4000, char('a' + i % 26));
            all += chunk;
            QVERIFY(sink.write(chunk));
        }
        // The order matters: finish() ends the writing, then the digest is read, and only commit()
        // puts the file at its destination.
        QVERIFY(sink.finish());
        QCOMPARE(sink.md5(), QString(QCryptographicHash::hash(all, QCryptographicHash::Md5).toHex()));
        QVERIFY(sink.commit());
        QCOMPARE(readAll(dest), all);
    }

    void sinkCyclesBuffersThroughAFullQueue()
    {
        // Far more buffers than the queue holds, each with its own pattern: the writer and the hash
        // must keep making room (write() waits while the queue is full), the buffers come back to
        // be filled again, and every byte lands once and in order, the part-filled last one too.
        const QString dest = m_dir + "pool.bin";
        OrvelDownloadSink sink(dest);
        QVERIFY(sink.open());
        QCryptographicHash expected(QCryptographicHash::Md5);
        QCryptographicHash written(QCryptographicHash::Md5);
        // Three times what the queue may hold, so write() cannot get through without waiting for
        // the writer.
        const int chunks = int(3 * OrvelDownloadSink::kMaxQueuedBytes / OrvelDownloadSink::kChunkBytes);
        for (int i = 0; i < chunks; ++i) {
            QByteArray buffer = sink.takeBuffer();
            // A buffer that has been used before must come back at full size, ready to be filled
            // again.
            QCOMPARE(buffer.size(), OrvelDownloadSink::kChunkBytes);
            buffer.fill(char(i * 7 + 1));
            // The fill value repeats after 256 buffers: numbers 0 and 256 are both filled with 1.
            // The first byte, 0 against 1, tells them apart.
            buffer[0] = char(i >> 8);
            if (i == chunks - 1)
                buffer.resize(1000); // the last one part-filled, as at the end of a download
            // Hashed before the move below, after which the buffer's content may no longer be
            // relied on.
            expected.addData(buffer);
            QVERIFY(sink.write(std::move(buffer)));
        }
        QVERIFY(sink.finish());
        QCOMPARE(sink.md5(), QString(expected.result().toHex()));
        QVERIFY(sink.commit());
        QFile file(dest);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back in pieces of 1 MiB so that the whole file need not be in memory.
        while (!file.atEnd())
            written.addData(file.read(1 << 20));
        QCOMPARE(file.size(), qint64(chunks - 1) * OrvelDownloadSink::kChunkBytes + 1000);
        QCOMPARE(written.result().toHex(), expected.result().toHex());
    }

    void droppedConnectionLeavesNothing()
    {
        QVERIFY(m_standin.setFault({{"path", "/files/course.pdf"}, {"closeAfterBytes", 100000}}));
        // No digest is passed, so the failure must come from the broken connection itself, after
        // 100000 of the 300000 bytes.
        QScopedPointer<OutcomeRecorder> rec(download(m_standin.httpsBase() + "/files/course.pdf", m_dir + "c.pdf", QString()));
        QTRY_VERIFY(rec->finished());
        // Only the type is fixed; the code after it is left open and shown if the check fails.
        QVERIFY2(rec->events.first().startsWith("fail:2:"), qPrintable(rec->events.first()));
        QCOMPARE(folderContent(), QStringList());
    }

    void failedUploadKeepsItsFile()
    {
        // Listening and closing again yields a port number on which nobody answers, so the upload
        // is refused at once.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const int port = closed.serverPort();
        closed.close();
        const QString file = m_dir + "run.zip";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("zip");
        f.close();
        OutcomeRecorder rec(OrvelHttpManager::instance().upload(QString("http://127.0.0.1:%1/up").arg(port), file, {}, "appLog", 0));
        QTRY_VERIFY(rec.finished());
        QCOMPARE(rec.events, QStringList({QString("fail:2:%1").arg(QNetworkReply::ConnectionRefusedError), "finish"}));
        // The upload must not remove its source on failure, or the file could not be sent again.
        QVERIFY(QFile::exists(file));
    }
};

QTEST_MAIN(tst_Downloads)
#include "tst_downloads.moc"
