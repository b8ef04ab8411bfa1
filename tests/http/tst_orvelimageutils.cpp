#include <QtTest>

#include "DeployStandIn.h"
#include "StallServer.h"
#include "StandInService.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "http/OrvelHttpTiming.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

using TestPictures::pngDeclaring;

// The image cache against the stand-in: one download per URL, broadcast results, files on disk.
class tst_OrvelImageUtils : public QObject
{
    Q_OBJECT

private:
    StandInService m_standin;
    QString m_url;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
        QVERIFY(DeployStandIn::use(m_standin));
        QVERIFY(!m_standin.publishFile("avatar.png", "PNG-BYTES").isEmpty());
        m_url = m_standin.httpsBase() + "/files/avatar.png";
    }

    // The picture is published once in initTestCase() and still served after this reset, while
    // request counts start again from zero for each test.
    void init() { QVERIFY(m_standin.reset()); }
    // Runs after a failed test too, so neither a hanging answer nor a shortened time limit leaks
    // into the next one. The stalled rows scale by 300 / 60000 = 0.005, which would make ordinary
    // downloads time out.
    void cleanup()
    {
        m_standin.releaseHangs();
        OrvelHttpTiming::setTimeoutScale(1.0);
    }

    void downloadOncePerUrl()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        const QString first = OrvelHelper::getTempPath() + "first.png";
        const QString second = OrvelHelper::getTempPath() + "second.png";

        QCOMPARE(cache.getImage(m_url, first), QString());
        // The URL is already pending, so this call starts nothing and its path is not remembered:
        // the single signal carries the first path and second.png never appears.
        QCOMPARE(cache.getImage(m_url, second), QString());
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first(), QVariantList({m_url, first}));
        QVERIFY(QFile::exists(first));
        QVERIFY(!QFile::exists(second));
        QCOMPARE(m_standin.requestsTo("/files/avatar.png").size(), 1);
        QVERIFY(!cache.isPending(m_url));

        // On disk it is returned at once, even if the server now has another picture.
        QVERIFY(!m_standin.publishFile("avatar.png", "NEW-BYTES").isEmpty());
        QCOMPARE(cache.getImage(m_url, first), first);
        QCOMPARE(m_standin.requestsTo("/files/avatar.png").size(), 1);
    }

    void existingFileWinsOverPending()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        // The delay keeps the URL pending long enough for the second getImage() call to meet a
        // download still under way.
        QVERIFY(m_standin.setFault({{"path", "/files/avatar.png"}, {"delayMs", 300}}));
        const QString path = OrvelHelper::getTempPath() + "pending.png";
        QCOMPARE(cache.getImage(m_url, path), QString());
        const QString other = OrvelHelper::getTempPath() + "already.png";
        QVERIFY(!TestSupport::writeFile(other, "x").isEmpty());
        // The file check comes before the pending check, so a caller whose file exists need not
        // wait for a download aimed at another path.
        QCOMPARE(cache.getImage(m_url, other), other);
        // Lets the download finish here. If the URL stayed pending, the next test's getImage()
        // would join this download instead of sending its own request.
        QTRY_VERIFY(!cache.isPending(m_url));
    }

    void failureFreesTheUrl()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        const QString path = OrvelHelper::getTempPath() + "retry.png";
        // With a count of 1 only the first request gets the 500, so the second getImage() call
        // below reaches a healthy server.
        QVERIFY(m_standin.setFault({{"path", "/files/avatar.png"}, {"status", 500}, {"count", 1}}));

        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first(), QVariantList({m_url, path}));
        QVERIFY(!QFile::exists(path));

        // Works only if the failure cleared the pending mark; otherwise this call would start
        // nothing and the wait for a success signal would run out.
        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(QFile::exists(path));
    }

    void pathsOutsideTheCacheAreRefused()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        const QString escape = OrvelHelper::getTempPath() + "../../../escaped.png";
        // A refused path looks to the caller like a started download, an empty string now and a
        // signal later, so callers need only one way to handle failure.
        QCOMPARE(cache.getImage(m_url, escape), QString());
        QTRY_COMPARE(failed.count(), 1);
        // No request at all was recorded, so the path is checked before the network is used rather
        // than when the file is written.
        QCOMPARE(m_standin.requests().size(), 0);
        QVERIFY(!QFile::exists(escape));
    }

    void localPathIsDerivedFromTheUrl()
    {
        // Decoded, the %2F parts become slashes and the name would climb out of the folder as
        // ../../etc/passwd.png.
        const QString hostile = m_standin.httpsBase() + "/files/..%2F..%2Fetc%2Fpasswd.png";
        const QString path = OrvelImageUtils::localPathFor(hostile);
        QVERIFY(path.startsWith(OrvelHelper::getTempPath()));
        QVERIFY(path.endsWith(".png"));
        // With no slash after the folder prefix, the file lies directly in the cache folder and
        // cannot climb out of it.
        QVERIFY(!path.mid(OrvelHelper::getTempPath().size()).contains('/'));
        // An extension that is not accepted for pictures is replaced by .img, so the URL cannot
        // choose an executable file name.
        QVERIFY(OrvelImageUtils::localPathFor(m_standin.httpsBase() + "/x.exe").endsWith(".img"));
        // The query counts towards the name, so two versions of one picture do not share a cached
        // file.
        QVERIFY(OrvelImageUtils::localPathFor(m_url) != OrvelImageUtils::localPathFor(m_url + "?v=2"));
    }

    // Only http and https are fetched: other schemes would copy local files or inline content
    // into the cache.
    void onlyWebSchemesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///proc/self/environ";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png";
        QTest::newRow("no scheme") << "/files/avatar.png";
        QTest::newRow("empty") << "";
    }
    void onlyWebSchemesAreFetched()
    {
        QFETCH(QString, url);
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        const QString path = OrvelImageUtils::localPathFor(url);
        // A file left at this path would be returned at once, and the scheme check would never be
        // reached.
        QFile::remove(path);
        QCOMPARE(cache.getImage(url, path), QString());
        // Checked before the event loop runs: a refused URL is never marked pending, although its
        // failure signal comes later.
        QVERIFY(!cache.isPending(url));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first(), QVariantList({url, path}));
        QVERIFY(!QFile::exists(path));
    }

    // A picture larger than the cap is not stored, whether its size is declared or only counted.
    void oversizedPictureIsNotStored_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("declared length") << true;
        QTest::newRow("no length") << false;
    }
    void oversizedPictureIsNotStored()
    {
        QFETCH(bool, declared);
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        const qint64 size = OrvelImageUtils::kMaxImageBytes + 1;
        QScopedPointer<StallServer> server;
        QString url;
        if (declared) {
            QVERIFY(!m_standin.publishGenerated("huge.png", size).isEmpty());
            url = m_standin.httpsBase() + "/files/huge.png";
        } else {
            // The -1 leaves out the Content-Length, so the cache can notice the excess only by
            // counting the bytes as they arrive.
            server.reset(new StallServer(size, -1));
            url = server->url("huge.png");
        }
        const QString path = OrvelImageUtils::localPathFor(url);
        QFile::remove(path);
        // Hidden files are listed as well, so a partial download left under a temporary name would
        // show up in the comparison.
        const auto tempFolder = [] {
            return QDir(OrvelHelper::getTempPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = tempFolder();
        QCOMPARE(cache.getImage(url, path), QString());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(done.count(), 0);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(tempFolder(), before);
        QVERIFY(!cache.isPending(url));
        if (server)
            QTRY_VERIFY(server->clientGone());

        // At the cap it is a picture like any other.
        QVERIFY(!m_standin.publishGenerated("big.png", OrvelImageUtils::kMaxImageBytes).isEmpty());
        const QString big = m_standin.httpsBase() + "/files/big.png";
        // The first row leaves this file behind. Without the removal the second row would get the
        // path back at once instead of an empty string.
        QFile::remove(OrvelImageUtils::localPathFor(big));
        QCOMPARE(cache.getImage(big, OrvelImageUtils::localPathFor(big)), QString());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(QFileInfo(OrvelImageUtils::localPathFor(big)).size(), OrvelImageUtils::kMaxImageBytes);
    }

    // A download that hangs or trickles is dropped after the time limit; the URL is free again.
    void stalledDownloadIsDroppedAndRetried_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("hang") << QJsonObject{{"hang", true}, {"count", 1}};
        // At 4 bytes per second the nine-byte picture needs more than two seconds, far beyond the
        // 300 ms limit, although data does arrive.
        QTest::newRow("trickle") << QJsonObject{{"throttleBytesPerSecond", 4}, {"count", 1}};
    }
    void stalledDownloadIsDroppedAndRetried()
    {
        QFETCH(QJsonObject, fault);
        // The 60 s limit becomes 300 ms.
        OrvelHttpTiming::setTimeoutScale(300.0 / OrvelImageUtils::kDownloadTimeLimitMs);
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        fault.insert("path", "/files/avatar.png");
        QVERIFY(m_standin.setFault(fault));
        const QString path = OrvelHelper::getTempPath() + "stalled.png";
        // The hang row ends with this file on disk, so the trickle row has to remove it to start a
        // download.
        QFile::remove(path);

        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first(), QVariantList({m_url, path}));
        QVERIFY(!cache.isPending(m_url));
        QVERIFY(!QFile::exists(path));

        m_standin.releaseHangs();
        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(done.count(), 1);
        // Still one failure: the dropped download reports nothing more once its hang is released
        // and the retry has succeeded.
        QCOMPARE(failed.count(), 1);
        QVERIFY(QFile::exists(path));
        QCOMPARE(m_standin.requestsTo("/files/avatar.png").size(), 2);
    }

    // Pictures are decoded only when their declared size is within the pixel budget; the size is
    // read from the header, so a refused picture costs no memory.
    void readImageKeepsToThePixelBudget_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QSize>("expected"); // invalid: refused
        QByteArray png;
        {
            // The inner block closes the buffer before the bytes are used in the rows below.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.save(&buffer, "PNG");
        }
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::red);
            picture.save(&buffer, "JPG");
        }
        const qint64 budget = OrvelImageUtils::kMaxImagePixels;
        QTest::newRow("png within budget") << png << budget << QSize(300, 200);
        // The budget is inclusive: 300 x 200 = 60000 pixels pass with a budget of 60000 and are
        // refused in the next row with 59999.
        QTest::newRow("png exactly the budget") << png << qint64(300 * 200) << QSize(300, 200);
        QTest::newRow("png one pixel over") << png << qint64(300 * 200 - 1) << QSize();
        QTest::newRow("jpeg within budget") << jpeg << budget << QSize(64, 48);
        // Claims 400,000,000 pixels in its header, so it has to be refused on the declared size
        // alone.
        QTest::newRow("declares 20000 x 20000") << pngDeclaring(20000, 20000) << budget << QSize();
        QTest::newRow("declares 1 x 2^31") << pngDeclaring(1, 0x7fffffff) << budget << QSize();
        QTest::newRow("not a picture") << QByteArray("<html>no picture</html>") << budget << QSize();
        QTest::newRow("empty file") << QByteArray() << budget << QSize();
    }
    void readImageKeepsToThePixelBudget()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, budget);
        QFETCH(QSize, expected);
        // The JPEG row is written under this .png name too, so the format has to be recognised
        // from the content and not from the extension.
        const QString path = OrvelHelper::getTempPath() + "budget.png";
        QVERIFY(!TestSupport::writeFile(path, content).isEmpty());
        const QImage image = OrvelImageUtils::readImage(path, budget);
        // A default QSize is invalid, so the refused rows expect a null image and the others a
        // decoded one.
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(image.size(), expected);
        QVERIFY(OrvelImageUtils::readImage(path + ".missing").isNull());
    }
};

QTEST_MAIN(tst_OrvelImageUtils)
#include "tst_orvelimageutils.moc"
