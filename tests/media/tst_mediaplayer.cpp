// The class-video player with the real QMediaPlayer (in the media plugin) and GStreamer, offscreen,
// beside a private sound server: where a video is played from, the window's life (SHOW_MEDIA,
// message 503, the end of the video, the user closing it), who may control it, and what it refuses
// to open.
#include "MediaFixture.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelMediaPlayController.h"
#include "utils/OrvelMessageType.h"
#include "view/class/normal/bottom/OrvelMediaPlayView.h"

#include "SinkRecorder.h"

#include <QApplication>
#include <QSlider>

namespace {
// Level that the tone measured over the last 300 ms has to exceed to count as heard.
constexpr double kHeard = 1500;
constexpr double kVideoTone = 1000; // the sample video's tone (the test microphone plays 440 Hz)

// Body of a media control message. The types sent here are 1 to open the video, 2 to pause, 3 to
// resume and 4 to close; 7 stands for a type the controller does not know.
QVariantMap control(int type, const QString &videoId = QStringLiteral("v1"))
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("videoid"), videoId}};
}

// Sender of a message as the controller receives it. The rows pair userType 0 with a teacher, 1
// with a student and 2 with an administrator tool.
QVariantMap memberOf(const QString &uid, int userType)
{
    return {{QStringLiteral("userId"), uid}, {QStringLiteral("userType"), userType}};
}

// Player windows that exist now (closed ones are deleted later: posted deletions run first).
int windowCount()
{
    // This also clears any QPointer to a closed window, so tests that check such a pointer for
    // null call windowCount() first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int count = 0;
    // topLevelWidgets() lists hidden windows too, so a window the user has closed counts until it
    // is deleted.
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<OrvelMediaPlayView *>(w) ? 1 : 0;
    return count;
}
} // namespace

// Drives one OrvelMediaPlayController per test row, either by the SHOW_MEDIA event or by calling
// onRcvMessage() as an incoming message would. Qt Test runs init() before and cleanup() after each
// row, so a row never meets the controller or the window of the row before. The checks read the
// controller's current window and player, and playsPast() waits until playback has really moved
// on.
class tst_mediaplayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playsFromCacheMainOrBackup_data();
    void playsFromCacheMainOrBackup();
    void emptyIdCloses();
    void secondVideoLeavesOneWindow_data();
    void secondVideoLeavesOneWindow();
    void controlMessages_data();
    void controlMessages();
    void refusesWhatIsNotWebOrCache_data();
    void refusesWhatIsNotWebOrCache();
    void endOfVideoClosesUserCloseDoesNot();
    void repeatedOpenAndClose();
    void positionText_data();
    void positionText();

private:
    // Goes through the event system, as the rest of the program would. Callers look at
    // controller->window() straight afterwards, so they rely on the event being handled before
    // dispatch() returns.
    void show(const QString &id) { OrvelEvents::dispatch(OrvelEvents::SHOW_MEDIA, id); }
    // The current player runs and its position passes ms.
    bool playsPast(qint64 ms, int timeout = 20000)
    {
        // Polls instead of waiting for a signal, because the player may be replaced or missing in
        // between; it is therefore fetched anew each round. A paused player never counts, even
        // when its position is already beyond ms.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeout) {
            OvMediaPlayer *p = controller->player();
            if (p && p->state() == OvMediaPlayer::PlayingState && p->position() > ms)
                return true;
            // qWait() keeps the event loop running, without which the player could not report its
            // new state or position.
            QTest::qWait(50);
        }
        return false;
    }

    MediaFixture f;
    // Made anew by init() and registered with the facade; no test deletes it.
    OrvelMediaPlayController *controller = nullptr;
};

void tst_mediaplayer::initTestCase()
{
    // A failure here makes Qt Test skip all the tests, and the text in error tells why the fixture
    // did not start.
    QString error;
    QVERIFY2(f.start(&error), qPrintable(error));
}

void tst_mediaplayer::init()
{
    // Default class data; refusesWhatIsNotWebOrCache() replaces it later, when the controller is
    // already registered.
    f.setClass(f.sampleVideos());
    controller = new OrvelMediaPlayController();
    OrvelAppFacade::instance().registerController(controller);
}

void tst_mediaplayer::cleanup()
{
    // Dropped before the teardown, so that nothing can reach the old controller through this
    // pointer.
    controller = nullptr;
    f.tearDown();
    // Some rows end with a video still open, such as the cached one, so this also checks that the
    // teardown takes the window with it.
    QCOMPARE(windowCount(), 0);
}

void tst_mediaplayer::playsFromCacheMainOrBackup_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("mainLine");
    QTest::addColumn<QString>("fetched"); // path the stand-in sees, empty for none
    // The main line is on in this row and yet no request is expected: a cached file goes before
    // either line.
    QTest::newRow("cached file") << true << true << QString();
    QTest::newRow("main line") << false << true << "/files/video-7001-1.mp4";
    QTest::newRow("backup line") << false << false << "/backup/video-7001-1.mp4";
}

void tst_mediaplayer::playsFromCacheMainOrBackup()
{
    QFETCH(bool, cached);
    QFETCH(bool, mainLine);
    QFETCH(QString, fetched);
    const OrvelMaterialVideoInfo v1 = f.sampleVideos().first();
    if (cached)
        QVERIFY(f.cache(v1));
    OrvelSessionData::instance().setMainDownloadLine(mainLine);
    // A sink's monitor source carries whatever is played to that sink, so the sound can be
    // measured without a real speaker.
    SinkRecorder speaker;
    QVERIFY(speaker.start(QStringLiteral("tarvo_speaker.monitor")));

    show(QStringLiteral("v1"));
    OrvelMediaPlayView *window = controller->window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->controlStrip()->isHidden());
    // The parent ties the player's life to the window's: deleting the window deletes the player,
    // which emptyIdCloses() checks.
    QCOMPARE(controller->player()->parent(), window);
    QVERIFY(playsPast(800));

    const QUrl played = controller->player()->media();
    if (cached)
        QCOMPARE(played, QUrl::fromLocalFile(v1.localPath));
    else
        QCOMPARE(played, QUrl(mainLine ? v1.url : v1.backupUrl));
    // The path in fetched must have been requested and the other must not. For the main line,
    // /files gives false on both sides and /backup gives true on both; with an empty fetched, both
    // paths must be without requests.
    for (const QString &path : {QStringLiteral("/files/video-7001-1.mp4"), QStringLiteral("/backup/video-7001-1.mp4")})
        QCOMPARE(f.standin.requestsTo(path).isEmpty(), path != fetched);

    // The slider follows the duration, less 100 ms; the picture reaches the video output.
    const qint64 duration = controller->player()->duration();
    // The sample runs for about five seconds. The upper limit of the slider depends on this value:
    // a duration of 5000 ms gives 4900.
    QVERIFY2(duration > 4500 && duration < 5500, QByteArray::number(duration));
    QCOMPARE(window->slider()->minimum(), 0);
    QCOMPARE(window->slider()->maximum(), int(duration - 100));
    QVERIFY(window->videoOutput()->isVisible());
    // The tone of the video is heard on the speaker.
    QTRY_VERIFY_WITH_TIMEOUT(speaker.toneOverLast(kVideoTone, 300) > kHeard, 10000);
}

void tst_mediaplayer::emptyIdCloses()
{
    show(QStringLiteral("v1"));
    // QPointers turn null when their object is deleted, so the test can watch the release without
    // holding a dangling pointer.
    QPointer<OrvelMediaPlayView> window = controller->window();
    QPointer<OvMediaPlayer> player = controller->player();
    QVERIFY(playsPast(300));
    show(QString());
    QVERIFY(!controller->window());
    // The old player can still be asked for its state here, because its deletion is only posted;
    // windowCount() below carries it out. Moving that call up would leave player null at this
    // line.
    QCOMPARE(player->state(), OvMediaPlayer::StoppedState);
    QVERIFY(!window->isVisible());
    QCOMPARE(windowCount(), 0);
    QVERIFY(!window);
    QVERIFY(!player); // released with its window
}

void tst_mediaplayer::secondVideoLeavesOneWindow_data()
{
    QTest::addColumn<bool>("byMessage");
    QTest::newRow("SHOW_MEDIA twice") << false;
    QTest::newRow("503 type 1 twice") << true;
}

void tst_mediaplayer::secondVideoLeavesOneWindow()
{
    QFETCH(bool, byMessage);
    // Both ways of opening a video must replace the one before. The message is sent as the
    // teacher's, since others of the class are not obeyed.
    const auto play = [&](const QString &id) {
        if (byMessage)
            controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(1, id), memberOf(QStringLiteral("9101"), 0));
        else
            show(id);
    };
    play(QStringLiteral("v1"));
    QPointer<OrvelMediaPlayView> first = controller->window();
    QPointer<OvMediaPlayer> firstPlayer = controller->player();
    QVERIFY(playsPast(300));
    play(QStringLiteral("v2"));
    // A null window would also differ from first, so its existence is checked as well.
    QVERIFY(controller->window() && controller->window() != first);
    QCOMPARE(windowCount(), 1);
    // Holds only after windowCount() has run the posted deletions.
    QVERIFY(!first && !firstPlayer);
    QCOMPARE(controller->currentVideoId(), QStringLiteral("v2"));
    QVERIFY(playsPast(300));
    QCOMPARE(controller->player()->media(), QUrl(f.mainUrl("video-7001-2.mp4")));
}

void tst_mediaplayer::controlMessages_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("userType");
    QTest::addColumn<bool>("obeyed");
    QTest::newRow("the class's teacher") << "9101" << 0 << true;
    QTest::newRow("an outside administrator tool") << "1" << 2 << true;
    QTest::newRow("a student of the class") << "30002" << 1 << false;
    // The same user as in the row above, now with userType 0: the role named in a message does not
    // make a class member its teacher.
    QTest::newRow("a student claiming the teacher role") << "30002" << 0 << false;
    QTest::newRow("an outsider without the administrator role") << "555" << 1 << false;
}

// Runs one session of open, pause, resume, unknown type and close for each sender. For a sender
// who is not obeyed, the test opens the video itself, so there is a running player that the pause
// and the close must leave untouched.
void tst_mediaplayer::controlMessages()
{
    QFETCH(QString, uid);
    QFETCH(int, userType);
    QFETCH(bool, obeyed);
    const QVariantMap from = memberOf(uid, userType);
    QVERIFY(controller->isHandleMessage(OrvelMessageType::IM_MEDIA_CONTROL));
    QVERIFY(!controller->isHandleMessage(OrvelMessageType::IM_MEDIA_CONTROL + 1));

    controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(1), from);
    QCOMPARE(bool(controller->window()), obeyed);
    QCOMPARE(windowCount(), obeyed ? 1 : 0);
    if (!obeyed)
        show(QStringLiteral("v1")); // the others' messages must leave this one alone
    QVERIFY(playsPast(500));
    OvMediaPlayer *player = controller->player();

    // Pause holds the position; resume goes on from there.
    controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(2), from);
    if (obeyed) {
        QCOMPARE(player->state(), OvMediaPlayer::PausedState);
        const qint64 held = player->position();
        QTest::qWait(600);
        // A player that was still running would have moved by about 600 ms in this wait; the 100
        // ms allow for a small late update of the position.
        QVERIFY(qAbs(player->position() - held) < 100);
        controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(3), from);
        // playsPast() also asks for PlayingState, so a player left paused fails here. Held at 520
        // ms, it has to pass 820.
        QVERIFY(playsPast(held + 300));
    } else {
        QCOMPARE(player->state(), OvMediaPlayer::PlayingState);
    }
    // An unknown type changes nothing.
    controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(7), from);
    QCOMPARE(player->state(), OvMediaPlayer::PlayingState);

    controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(4), from);
    QCOMPARE(bool(controller->window()), !obeyed);
    QCOMPARE(windowCount(), obeyed ? 0 : 1);
}

void tst_mediaplayer::refusesWhatIsNotWebOrCache_data()
{
    QTest::addColumn<QString>("address"); // the video's url; the cache file of that url exists when it is a path
    QTest::addColumn<bool>("fileInFolder");
    QTest::newRow("file: URL into the video folder") << "file://" + OrvelHelper::getVideoPath() + "x.mp4" << true;
    QTest::newRow("file: URL elsewhere") << QStringLiteral("file:///tmp/x.mp4") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x.mp4") << false;
    QTest::newRow("relative path") << QStringLiteral("x.mp4") << false;
    // The scheme alone would be accepted; the address is refused because it names no host.
    QTest::newRow("no host") << QStringLiteral("http:///x.mp4") << false;
}

void tst_mediaplayer::refusesWhatIsNotWebOrCache()
{
    QFETCH(QString, address);
    QFETCH(bool, fileInFolder);
    // A real, playable video where a file: URL points, so that opening it would play.
    OrvelMaterialVideoInfo video = f.sampleVideos().first();
    // Both lines get the same address, and the cache path names a file that does not exist, so
    // neither offers another source that could play in its place.
    video.url = video.backupUrl = address;
    video.localPath = OrvelHelper::getVideoPath() + QStringLiteral("missing.mp4");
    if (fileInFolder) {
        OrvelMaterialVideoInfo target = video;
        // toLocalFile() turns the file: URL into the plain path it points to, and the sample is
        // put there. The row thus shows that the form of the address is refused, not a missing
        // file.
        target.localPath = QUrl(address).toLocalFile();
        QVERIFY(f.cache(target));
    }
    f.setClass({video});

    show(QStringLiteral("v1"));
    QVERIFY(controller->window()); // opens, and shows nothing
    QVERIFY(controller->player()->media().isEmpty());
    // Leaves time for a player that was wrongly given something to open to start and be noticed.
    QTest::qWait(500);
    QCOMPARE(controller->player()->state(), OvMediaPlayer::StoppedState);
    QCOMPARE(controller->player()->position(), 0);

    // Only plain paths inside the video folder and web addresses are playable.
    QVERIFY(OrvelMediaPlayController::playableUrl(OrvelHelper::getVideoPath() + "a.mp4").isLocalFile());
    // As text this path begins with the video folder, but it leads out of it, so comparing the
    // beginnings of the raw strings would not be enough.
    QVERIFY(OrvelMediaPlayController::playableUrl(OrvelHelper::getVideoPath() + "../a.mp4").isEmpty());
    QVERIFY(OrvelMediaPlayController::playableUrl(QStringLiteral("/etc/passwd")).isEmpty());
    // The scheme is accepted in any case, and QUrl stores it in lower case.
    QCOMPARE(OrvelMediaPlayController::playableUrl(QStringLiteral("HTTPS://h/v.mp4")), QUrl("https://h/v.mp4"));
}

void tst_mediaplayer::endOfVideoClosesUserCloseDoesNot()
{
    QVERIFY(f.cache(f.sampleVideos().first()));
    // The user closes the window: the player stops, the window stays (hidden) until the next close.
    show(QStringLiteral("v1"));
    QPointer<OrvelMediaPlayView> closedByUser = controller->window();
    QVERIFY(playsPast(300));
    closedByUser->close();
    QCOMPARE(controller->player()->state(), OvMediaPlayer::StoppedState);
    // Stopping on the user's close must not be taken for the end of the video. The wait lets any
    // close or deletion that followed from it happen before the window is counted.
    QTest::qWait(300);
    QCOMPARE(windowCount(), 1);
    QCOMPARE(controller->window(), closedByUser.data());

    // Played to its end, the window closes by itself.
    show(QStringLiteral("v1"));
    // The hidden window is replaced by the new one, not shown again, so the count stays at one
    // while closedByUser becomes null.
    QCOMPARE(windowCount(), 1);
    QVERIFY(!closedByUser);
    QPointer<OrvelMediaPlayView> window = controller->window();
    QVERIFY(playsPast(300));
    // Waits for the deletion, not just for the window to hide. The limit leaves ample room for a
    // video of about five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    QVERIFY(!controller->window());
    QCOMPARE(windowCount(), 0);
}

void tst_mediaplayer::repeatedOpenAndClose()
{
    // Under the sanitizer build this shows that windows and players are freed.
    for (int i = 0; i < 4; ++i) {
        show(QStringLiteral("v1"));
        QVERIFY(controller->window());
        QTest::qWait(150);
        // Even rounds close with an empty id and odd ones with control type 4, so both ways are
        // repeated soon after opening.
        if (i % 2)
            controller->onRcvMessage(OrvelMessageType::IM_MEDIA_CONTROL, control(4), memberOf(QStringLiteral("9101"), 0));
        else
            show(QString());
        QCOMPARE(windowCount(), 0);
    }
}

void tst_mediaplayer::positionText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "00:00";
    // Parts of a second are cut off, not rounded: 59999 ms stays at 59 seconds.
    QTest::newRow("under a minute") << qint64(59999) << "00:59";
    QTest::newRow("minutes") << qint64(754000) << "12:34";
    QTest::newRow("an hour") << qint64(3600000) << "01:00:00";
    // 37230 seconds are 10 hours, with 1230 seconds left for 20 minutes and 30 seconds. The hours
    // appear from 3600000 ms on; below that the text has two parts.
    QTest::newRow("hours") << qint64(37230000) << "10:20:30";
}

void tst_mediaplayer::positionText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(OrvelMediaPlayView::formatPosition(ms), text);
}

// QTEST_MAIN creates a QApplication here, which the player windows need.
QTEST_MAIN(tst_mediaplayer)
#include "tst_mediaplayer.moc"
