// The class-video list against the stand-in service: rows and their states, the progress bar,
// downloads with the speed test, the backup retry, a line switch and the release of the list.
#include "MediaFixture.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelMaterialVideoController.h"
#include "http/OrvelHttpTiming.h"
#include "view/class/normal/bottom/OrvelMaterialVideoItem.h"
#include "view/class/normal/bottom/OrvelMaterialVideoView.h"

#include "EventRecorder.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Accepts a range rather than one exact colour: red from 241, green and blue from 161 to 209.
// White fails because its green and blue are 255.
bool isPink(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 160 && qGreen(c) < 210 && qBlue(c) > 160 && qBlue(c) < 210;
}
} // namespace

// Each test sets its faults on the service first, then calls setUp, which builds the class data,
// the controller and the view, and then clicks rows as a user would. Results are read from three
// sides: the state of the row, the requests that the service counted and the files left in the
// video folder. cleanup takes everything down again, so no test depends on the one before it.
class tst_materialvideos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noVideos();
    void rowsAndPlayback();
    void progressLabelAndBar();
    void userDownloadIsSpeedTested();
    void mainFailsThenBackup();
    void bothFailReturnsToNotDownloaded();
    void onlyWebAddressesAreFetched();
    void lineSwitchRestartsHungDownloads();
    void releaseQuitsEverything();

private:
    void setUp(const QVector<OrvelMaterialVideoInfo> &videos);
    OrvelMaterialVideoItem *row(int i) const { return view->rows().at(i); }
    void press(int i) { QTest::mouseClick(row(i)->controlButton(), Qt::LeftButton); }
    QString controlType(int i) const { return row(i)->controlButton()->property("videoControlType").toString(); }
    // Counts requests that reached the service, including those that hang or fail. Rows 0, 1 and 2
    // stand for video-7001-1, video-7001-2 and video-7002-1, so the last does not follow the
    // numbering; the prefix selects the main or the backup address.
    int fetches(const QString &prefix, int i) const
    {
        return f.standin.requestsTo(prefix + QStringLiteral("video-%1.mp4").arg(i == 2 ? "7002-1" : QStringLiteral("7001-%1").arg(i + 1))).size();
    }
    // Hidden files are listed too, so a partial download under a dot name would also show up.
    QStringList videoFolder() const { return QDir(OrvelHelper::getVideoPath()).entryList(QDir::Files | QDir::Hidden); }

    MediaFixture f;
    // Not deleted through this pointer; cleanup clears it before the facade is destroyed.
    OrvelMaterialVideoController *controller = nullptr;
    std::unique_ptr<OrvelMaterialVideoView> view;
};

void tst_materialvideos::initTestCase()
{
    QString error;
    QVERIFY2(f.start(&error), qPrintable(error));
}

void tst_materialvideos::init()
{
    // A short window lets a slow download be failed after 1.5 seconds. The setting is shared by
    // the whole process, so cleanup restores the default.
    OrvelHttpTiming::setSpeedTestWindowMs(1500);
}

void tst_materialvideos::cleanup()
{
    // The view goes first, while the controller is still there for it to release its downloads.
    // Resetting an already empty pointer does nothing, so a test may drop the view itself.
    view.reset();
    controller = nullptr;
    f.tearDown();
    OrvelHttpTiming::setSpeedTestWindowMs(OrvelHttpTiming::kDefaultSpeedWindowMs);
}

// The session gets the class before the controller and view exist, and the controller is
// registered before the view is built. onInvalidated comes last, once the view is on screen.
// Faults and cached files must be in place before this call.
void tst_materialvideos::setUp(const QVector<OrvelMaterialVideoInfo> &videos)
{
    f.setClass(videos);
    controller = new OrvelMaterialVideoController();
    OrvelAppFacade::instance().registerController(controller);
    view = std::make_unique<OrvelMaterialVideoView>();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    controller->onInvalidated();
}

void tst_materialvideos::noVideos()
{
    setUp({});
    QVERIFY(view->rows().isEmpty());
    QCOMPARE(view->listWidget()->count(), 0);
    QLabel *label = view->emptyLabel();
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("no videos"));
    // Each half is rounded down on its own, as in 280 / 2 - 61 / 2 = 110, whereas (280 - 61) / 2
    // would give 109.
    QCOMPARE(label->pos(), QPoint(view->width() / 2 - label->width() / 2, view->height() / 2 - label->height() / 2));
}

void tst_materialvideos::rowsAndPlayback()
{
    QVector<OrvelMaterialVideoInfo> videos = f.sampleVideos();
    QVERIFY(f.cache(videos[1]));
    // The downloaded flag was worked out before the file was copied into the cache, so it has to
    // be set by hand.
    videos[1].downloaded = true;
    setUp(videos);
    QVERIFY(!view->emptyLabel()->isVisible());
    QCOMPARE(view->rows().size(), 3);
    QCOMPARE(row(1)->nameLabel()->text(), QStringLiteral("<b>Counting</b>"));
    // With plain text the tags in the name appear as typed instead of turning the word bold.
    QCOMPARE(row(1)->nameLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(row(0)->state(), int(OrvelMaterialVideoItem::NotDownloaded));
    QCOMPARE(controlType(0), QStringLiteral("noDownload"));
    QCOMPARE(row(1)->state(), int(OrvelMaterialVideoItem::Ready));
    QCOMPARE(controlType(1), QStringLiteral("videoplay"));
    QVERIFY(row(1)->controlButton()->isVisible() && !row(1)->progressLabel()->isVisible());

    // Play and stop go to the player as SHOW_MEDIA; VIDEO_CONTROL puts the row back as well.
    EventRecorder media(OrvelEvents::SHOW_MEDIA);
    press(1);
    QCOMPARE(row(1)->state(), int(OrvelMaterialVideoItem::Playing));
    QCOMPARE(controlType(1), QStringLiteral("videopause"));
    press(1);
    QCOMPARE(row(1)->state(), int(OrvelMaterialVideoItem::Ready));
    QCOMPARE(media.payloads(), (QStringList{QStringLiteral("v2"), QString()}));
    press(1);
    OrvelEvents::dispatch(OrvelEvents::VIDEO_CONTROL, QStringLiteral("v2"));
    QCOMPARE(row(1)->state(), int(OrvelMaterialVideoItem::Ready));
    // Three events are play, stop and play again; VIDEO_CONTROL resets the row without sending a
    // fourth.
    QCOMPARE(media.count(), 3);
    QVERIFY(f.standin.requests().isEmpty()); // nothing was downloaded for that
}

void tst_materialvideos::progressLabelAndBar()
{
    setUp(f.sampleVideos());
    OrvelMaterialVideoItem *item = row(0);
    // The width matters for the pixels below: half of 281 is 140.5, which puts the edge of the bar
    // at about 140.
    QCOMPARE(item->size(), QSize(281, 44));
    item->setState(OrvelMaterialVideoItem::Downloading);
    view->setDownloadProgress(0.5f, QStringLiteral("v1"));
    view->setDownloadProgress(0.9f, QStringLiteral("no such id")); // ignored
    QCOMPARE(item->progressLabel()->text(), QStringLiteral("50%"));
    QVERIFY(item->progressLabel()->isVisible() && !item->controlButton()->isVisible());
    const QImage image = item->grab().toImage();
    // The pink bar covers the left 140 pixels of the row, the rest stays clear.
    const int y = 2;
    // The points 137 and 143 lie three pixels either side of the edge, so a small rounding
    // difference does not fail the test.
    for (int x : {2, 70, 137})
        QVERIFY2(isPink(image.pixel(x, y)), qPrintable(QStringLiteral("x %1").arg(x)));
    for (int x : {143, 200, 270})
        QVERIFY2(!isPink(image.pixel(x, y)), qPrintable(QStringLiteral("x %1").arg(x)));
}

void tst_materialvideos::userDownloadIsSpeedTested()
{
    // Both lines slower than 50 KB/s: the user's download fails as slow, the retry on the backup
    // runs without the speed test and arrives.
    QVERIFY(f.standin.setFault({{"path", "/files/video-7001-1.mp4"}, {"throttleBytesPerSecond", 20000}}));
    // In the 1.5 second window this line delivers about 60,000 bytes, while 50 KB/s needs about
    // 75,000. A speed test on the retry would therefore fail it, so its arrival shows that none
    // ran.
    QVERIFY(f.standin.setFault({{"path", "/backup/video-7001-1.mp4"}, {"throttleBytesPerSecond", 40000}}));
    setUp(f.sampleVideos());
    press(0);
    QCOMPARE(row(0)->state(), int(OrvelMaterialVideoItem::Downloading));
    QVERIFY(!row(0)->controlButton()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(fetches("/backup/", 0), 1, 15000);
    // Progress is checked on the way, so the row must follow the retry and not just jump to its
    // end state.
    QTRY_VERIFY_WITH_TIMEOUT(row(0)->progress() > 0.1f, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(row(0)->state(), int(OrvelMaterialVideoItem::Ready), 30000);
    // The cache name is made from the main address, so a file fetched from the backup is still
    // found under this path. The size check rules out a truncated file.
    QCOMPARE(QFileInfo(f.sampleVideos().at(0).localPath).size(), f.servedSize());
    QCOMPARE(fetches("/files/", 0), 1);
}

void tst_materialvideos::mainFailsThenBackup()
{
    QVERIFY(f.standin.setFault({{"path", "/files/video-7001-1.mp4"}, {"status", 404}}));
    setUp(f.sampleVideos());
    press(0);
    QTRY_COMPARE_WITH_TIMEOUT(row(0)->state(), int(OrvelMaterialVideoItem::Ready), 15000);
    QCOMPARE(fetches("/files/", 0), 1);
    QCOMPARE(fetches("/backup/", 0), 1);
    QCOMPARE(QFileInfo(f.sampleVideos().at(0).localPath).size(), f.servedSize());
    // The retried flag stays set after success, which tells this download from one that arrived at
    // the first attempt.
    QVERIFY(controller->videos().at(0).downloaded && controller->videos().at(0).retried);
    QVERIFY(controller->pendingUrls().isEmpty());
}

void tst_materialvideos::bothFailReturnsToNotDownloaded()
{
    QVERIFY(f.standin.setFault({{"path", "/files/video-7001-1.mp4"}, {"status", 404}}));
    QVERIFY(f.standin.setFault({{"path", "/backup/video-7001-1.mp4"}, {"status", 500}}));
    setUp(f.sampleVideos());
    press(0);
    QTRY_COMPARE_WITH_TIMEOUT(row(0)->state(), int(OrvelMaterialVideoItem::NotDownloaded), 15000);
    QCOMPARE(controlType(0), QStringLiteral("noDownload"));
    QVERIFY(row(0)->controlButton()->isVisible() && !row(0)->progressLabel()->isVisible());
    // A further request would come a little later, so the counts are read only after a pause.
    QTest::qWait(500);
    QCOMPARE(fetches("/files/", 0), 1);
    QCOMPARE(fetches("/backup/", 0), 1); // no third try
    QVERIFY(videoFolder().isEmpty());
    QVERIFY(controller->pendingUrls().isEmpty());
}

void tst_materialvideos::onlyWebAddressesAreFetched()
{
    OrvelMaterialVideoInfo video = f.sampleVideos().first();
    // Neither scheme is HTTP, so both the main address and the backup have to be refused.
    video.url = QStringLiteral("file:///etc/hostname");
    video.backupUrl = QStringLiteral("ftp://127.0.0.1/x.mp4");
    setUp({video});
    press(0);
    // There is no wait after the click: the refusal must be complete when press returns, with the
    // row never left downloading.
    QCOMPARE(row(0)->state(), int(OrvelMaterialVideoItem::NotDownloaded));
    QVERIFY(controller->pendingUrls().isEmpty());
    QVERIFY(videoFolder().isEmpty());
}

void tst_materialvideos::lineSwitchRestartsHungDownloads()
{
    // Both main downloads hang, so they can end only through the line switch.
    for (int i : {0, 1})
        QVERIFY(f.standin.setFault({{"path", QStringLiteral("/files/video-7001-%1.mp4").arg(i + 1)}, {"hang", true}}));
    QVERIFY(f.standin.setFault({{"path", "/backup/video-7001-2.mp4"}, {"status", 404}}));
    setUp(f.sampleVideos());
    press(0);
    press(1);
    // Both requests must have reached the service before the switch; otherwise the later count of
    // one main request per video would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(fetches("/files/", 0) == 1 && fetches("/files/", 1) == 1, 10000);
    QCOMPARE(controller->pendingUrls().size(), 2);

    // The value false selects the backup line. The pending list is compared at once, so the
    // addresses must be exchanged during the dispatch and keep their order. tearDown sets the main
    // line again.
    OrvelEvents::dispatch(OrvelEvents::SWITCH_DOWNLOAD_LINE, false);
    QCOMPARE(controller->pendingUrls(),
             (QStringList{f.backupUrl("video-7001-1.mp4"), f.backupUrl("video-7001-2.mp4")}));
    // The first arrives from the backup; the second fails there and is not retried again.
    QTRY_COMPARE_WITH_TIMEOUT(row(0)->state(), int(OrvelMaterialVideoItem::Ready), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(row(1)->state(), int(OrvelMaterialVideoItem::NotDownloaded), 15000);
    QTest::qWait(500);
    QCOMPARE(fetches("/backup/", 1), 1);
    QCOMPARE(fetches("/files/", 1), 1);
    QVERIFY(controller->pendingUrls().isEmpty());
    // Exactly one file may remain: neither the abandoned main downloads nor the failed backup
    // leaves a partial one.
    QCOMPARE(videoFolder(), QStringList{QFileInfo(f.sampleVideos().at(0).localPath).fileName()});
}

void tst_materialvideos::releaseQuitsEverything()
{
    for (int i : {0, 1, 2})
        QVERIFY(f.standin.setFault({{"path", QStringLiteral("/files/video-%1.mp4").arg(i == 2 ? "7002-1" : QStringLiteral("7001-%1").arg(i + 1))},
                                    {"throttleBytesPerSecond", 20000}}));
    // At 20,000 bytes per second the downloads would be failed as slow in the 1.5 second window
    // that init sets. A minute keeps them running until the view is dropped.
    OrvelHttpTiming::setSpeedTestWindowMs(60000);
    setUp(f.sampleVideos());
    for (int i : {0, 1, 2})
        press(i);
    // Part of each file has arrived when the list goes away with the class window.
    QTRY_VERIFY_WITH_TIMEOUT(row(0)->progress() > 0.05f && row(1)->progress() > 0.05f && row(2)->progress() > 0.05f, 15000);
    // Only the view is destroyed; the controller lives on, so its pending list can still be read
    // and must be empty straight away.
    view.reset();
    QVERIFY(controller->pendingUrls().isEmpty());
    // The partial files may take a moment to go, hence the wait. The second look after 300 ms
    // catches a file that is written again late.
    QTRY_VERIFY_WITH_TIMEOUT(videoFolder().isEmpty(), 5000);
    QTest::qWait(300);
    QVERIFY(videoFolder().isEmpty());
    // A download stopped by the release must not count as a failure, which would start a retry on
    // the backup.
    for (int i : {0, 1, 2})
        QCOMPARE(fetches("/backup/", i), 0);
}

QTEST_MAIN(tst_materialvideos)
#include "tst_materialvideos.moc"
