/*
 * Downloads a picture through the image cache from a local HTTPS service and follows the outcome
 * through the cache's two signals. The service is started once for the class and reset before each
 * test, so request counts and injected faults begin afresh. The cache is one instance for the
 * whole process and remembers which URLs are under way, so tests use target paths of their own and
 * wait for their downloads to end.
 */
#include <QtTest>

#include "DeployStandIn.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelImageUtils.h"

#include <QFile>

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
        // The service has to be running by now, as the deployment settings are pointed at it.
        QVERIFY(DeployStandIn::use(m_standin));
        QVERIFY(!m_standin.publishFile("avatar.png", "PNG-BYTES").isEmpty());
        m_url = m_standin.httpsBase() + "/files/avatar.png";
    }

    // Runs before each test. The picture is published just once, in initTestCase, so the reset
    // must keep it while it forgets requests and faults.
    void init() { QVERIFY(m_standin.reset()); }

    void downloadOncePerUrl()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        const QString first = OrvelHelper::getTempPath() + "first.png";
        const QString second = OrvelHelper::getTempPath() + "second.png";

        QCOMPARE(cache.getImage(m_url, first), QString());
        // The URL is already being fetched, so this call starts nothing and its own path is
        // dropped: the file appears only at the first path. The second caller learns of that path
        // from the signal.
        QCOMPARE(cache.getImage(m_url, second), QString());
        // The download ends in the event loop, which QTRY_COMPARE keeps running while it waits.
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
        // The delay holds the download open long enough for the second call to meet a pending URL.
        QVERIFY(m_standin.setFault({{"path", "/files/avatar.png"}, {"delayMs", 300}}));
        const QString path = OrvelHelper::getTempPath() + "pending.png";
        QCOMPARE(cache.getImage(m_url, path), QString());
        const QString other = OrvelHelper::getTempPath() + "already.png";
        QVERIFY(!TestSupport::writeFile(other, "x").isEmpty());
        QCOMPARE(cache.getImage(m_url, other), other);
        // Waiting here keeps the URL from being pending in the next test, where getImage would
        // join this download and not start its own.
        QTRY_VERIFY(!cache.isPending(m_url));
    }

    void failureFreesTheUrl()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy done(&cache, &OrvelImageUtils::onImageDownload);
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        const QString path = OrvelHelper::getTempPath() + "retry.png";
        // The fault covers one request, so the first try fails and the retry gets the picture.
        QVERIFY(m_standin.setFault({{"path", "/files/avatar.png"}, {"status", 500}, {"count", 1}}));

        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first(), QVariantList({m_url, path}));
        // A file left by a failed download would be returned as a cached picture by the next call.
        QVERIFY(!QFile::exists(path));

        // This starts a new download only if the failure has taken the URL off the pending list.
        QCOMPARE(cache.getImage(m_url, path), QString());
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(QFile::exists(path));
    }

    void pathsOutsideTheCacheAreRefused()
    {
        OrvelImageUtils &cache = OrvelImageUtils::instance();
        QSignalSpy failed(&cache, &OrvelImageUtils::onImageDownloadFail);
        // The temp folder is root/cache/temp/, so three steps up end beside the data root.
        const QString escape = OrvelHelper::getTempPath() + "../../../escaped.png";
        QCOMPARE(cache.getImage(m_url, escape), QString());
        QTRY_COMPARE(failed.count(), 1);
        // The path is refused before anything is sent, and the refusal arrives through the fail
        // signal.
        QCOMPARE(m_standin.requests().size(), 0);
        QVERIFY(!QFile::exists(escape));
    }

    void localPathIsDerivedFromTheUrl()
    {
        // Once decoded, %2F is a slash and the last part reads "../../etc/passwd.png".
        const QString hostile = m_standin.httpsBase() + "/files/..%2F..%2Fetc%2Fpasswd.png";
        const QString path = OrvelImageUtils::localPathFor(hostile);
        QVERIFY(path.startsWith(OrvelHelper::getTempPath()));
        QVERIFY(path.endsWith(".png"));
        QVERIFY(!path.mid(OrvelHelper::getTempPath().size()).contains('/'));
        // An extension that is not taken for a picture is replaced by ".img".
        QVERIFY(OrvelImageUtils::localPathFor(m_standin.httpsBase() + "/x.exe").endsWith(".img"));
        // The query counts as part of the URL, so two versions of a picture do not share a file.
        QVERIFY(OrvelImageUtils::localPathFor(m_url) != OrvelImageUtils::localPathFor(m_url + "?v=2"));
    }
};

QTEST_MAIN(tst_OrvelImageUtils)
#include "tst_orvelimageutils.moc"
