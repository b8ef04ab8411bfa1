// Screenshots of the class-video list (empty and with a row in each state) and of the player
// window under a real X server, in both languages. The player's picture is an X overlay there,
// so the window is taken from the screen; the colour bars of the sample video must show on it.
#include "MediaFixture.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelMaterialVideoController.h"
#include "controller/OrvelMediaPlayController.h"
#include "utils/OrvelTranslator.h"
#include "view/class/normal/bottom/OrvelMaterialVideoItem.h"
#include "view/class/normal/bottom/OrvelMaterialVideoView.h"
#include "view/class/normal/bottom/OrvelMediaPlayView.h"

#include "ScreenshotSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSet>

class tst_screens_media : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void screens_data();
    void screens();

private:
    static void save(const QPixmap &shot, const QString &name)
    {
        const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    MediaFixture f;
};

void tst_screens_media::initTestCase()
{
    QString error;
    QVERIFY2(f.start(&error), qPrintable(error));
}

void tst_screens_media::cleanup()
{
    f.tearDown();
}

void tst_screens_media::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("zh_cn") << "ZH_CN" << QString::fromUtf8("\u89c6\u9891\u5217\u8868");
    QTest::newRow("en_us") << "EN_US" << "Video List";
}

void tst_screens_media::screens()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    const QString suffix = language.toLower();
    OrvelTranslator::install(language);
    auto *lists = new OrvelMaterialVideoController();
    auto *player = new OrvelMediaPlayController();
    OrvelAppFacade::instance().registerController(lists);
    OrvelAppFacade::instance().registerController(player);

    // Empty.
    f.setClass({});
    {
        OrvelMaterialVideoView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        lists->onInvalidated();
        QVERIFY(view.emptyLabel()->isVisible());
        QVERIFY(view.findChild<QLabel *>(QStringLiteral("lblVideoTitleName"))->text() == title);
        saveScreenshot(&view, QStringLiteral("media_list_empty_") + suffix);
    }

    // One row in each state: not downloaded, downloading at 50 %, ready, playing.
    QVector<OrvelMaterialVideoInfo> videos = f.sampleVideos();
    videos.append(f.video(QStringLiteral("video-7001-1.mp4"), QStringLiteral("v4"), QStringLiteral("Numbers")));
    videos[3].url += QStringLiteral("?copy");
    videos[3].localPath = MediaFixture::cachePathOf(videos[3].url);
    for (int i : {2, 3}) {
        QVERIFY(f.cache(videos[i]));
        videos[i].downloaded = true;
    }
    f.setClass(videos);
    {
        OrvelMaterialVideoView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        lists->onInvalidated();
        QCOMPARE(view.rows().size(), 4);
        view.rows().at(1)->setState(OrvelMaterialVideoItem::Downloading);
        view.setDownloadProgress(0.5f, QStringLiteral("v2"));
        view.rows().at(3)->setState(OrvelMaterialVideoItem::Playing);
        QTest::qWait(50);
        saveScreenshot(&view, QStringLiteral("media_list_") + suffix);
    }

    // The player window, maximised, taken from the screen while the bars play.
    OrvelEvents::dispatch(OrvelEvents::SHOW_MEDIA, QStringLiteral("v3"));
    QVERIFY(player->window());
    QVERIFY(QTest::qWaitForWindowExposed(player->window()));
    QTRY_VERIFY_WITH_TIMEOUT(player->player()->state() == OvMediaPlayer::PlayingState && player->player()->position() > 1000, 20000);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    save(screen, QStringLiteral("media_window_") + suffix);
    // The bars: many strongly coloured, distinct colours across the middle of the screen.
    const QImage image = screen.toImage();
    QSet<QRgb> colours;
    int left = image.width();
    int right = -1;
    for (int x = 0; x < image.width(); x += 4) {
        const QColor c = image.pixelColor(x, image.height() / 3);
        if (c.saturation() > 150 && c.value() > 100) {
            colours.insert(qRgb(c.red() & 0xe0, c.green() & 0xe0, c.blue() & 0xe0));
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    // Scaled to the whole screen, not left at the window's first size.
    QVERIFY2(right - left > image.width() / 2, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
    OrvelEvents::dispatch(OrvelEvents::SHOW_MEDIA, QString());
}

QTEST_MAIN(tst_screens_media)
#include "tst_screens_media.moc"
