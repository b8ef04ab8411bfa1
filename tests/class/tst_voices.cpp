// Teaching audio: the voice list from the class materials, downloads from the stand-in service
// with failures and retries, and each row's play, pause, resume, seek and stop on the recording
// engine's audio mixer.
#include "ClassFixture.h"

#include "controller/OrvelLiveVoiceController.h"
#include "view/class/normal/bottom/OrvelLiveVoiceItem.h"
#include "view/class/normal/bottom/OrvelLiveVoiceView.h"
#include "view/component/MySlider.h"
#include "OvRecordingAudioMixer.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {
// The mixer calls the rows made, as "name:args", queries left out.
QStringList mixerCalls()
{
    QStringList list;
    // Reads the engine that is current at the time of the call, so after an engine switch the list
    // holds the new engine's calls and none of the old one's.
    for (const OvRecordedCall &call : OvRecordingLiveEngine::current()->calls()) {
        if (!call.name.startsWith(QLatin1String("mixer.")) || call.query)
            continue;
        QStringList args;
        for (const QVariant &a : call.args)
            args << a.toString();
        // mid(6) cuts the "mixer." prefix. The colon stays even without arguments, so a pause
        // reads "pause:" and a start reads "start:<path>,0,0,1".
        list << call.name.mid(6) + QLatin1Char(':') + args.join(QLatin1Char(','));
    }
    return list;
}
} // namespace

// Drives the voice panel through real clicks and checks what reaches the recording mixer, the
// service and the disk. Qt Test runs init() before and cleanup() after each data row; a test first
// prepares its files and faults and then calls setUp(), because the rows read the cache when the
// list is built.
class tst_voices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listAndLocalFiles();
    void noVoicesShowsTheNoticeCentred();
    void downloadFailureAndRetry();
    void onlyWebAddressesAreFetched();
    void rowActions_data();
    void rowActions();
    void progressAndSeek();
    void formatTime_data();
    void formatTime();

private:
    // Session voices of class "c1", a controller and a bound panel with its rows.
    void setUp(const QVector<QPair<QString, QString>> &voices);
    // Valid only after setUp() has filled the panel, and only for an index below the number of
    // voices passed to it.
    OrvelLiveVoiceItem *row(int i) const { return panel->rows().at(i); }
    // Clicks the button itself rather than calling a handler, so the button's own checked state
    // changes as it does for a user.
    void press(int i) { QTest::mouseClick(row(i)->playButton(), Qt::LeftButton); }

    ClassFixture f;
    // Made in setUp() and handed to the facade; this is a plain pointer that cleanup() sets back
    // to null. It stays null in tests that skip setUp(), such as formatTime().
    OrvelLiveVoiceController *controller = nullptr;
    std::unique_ptr<OrvelLiveVoiceView> panel;
};

void tst_voices::initTestCase()
{
    QString error;
    // If the service does not start, Qt Test runs none of the test functions, since they depend on
    // its address.
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void tst_voices::init()
{
    // Set before setUp() builds any row; cleanup() puts 0, 0 back.
    OrvelLiveVoiceItem::setIntervalsForTesting(5, 20);
    // A file left in the voice folder makes its row start as downloaded, so the folder is emptied
    // before each test and each data row.
    QDir(OrvelHelper::getVoicePath()).removeRecursively();
}

void tst_voices::cleanup()
{
    // The rows go first, so nothing on screen reacts while the remaining downloads end.
    panel.reset();
    // downloadFailureAndRetry() leaves a request held by the service. Without this release the
    // wait below would run into its 15 second limit.
    f.standin.releaseHangs();
    if (controller)
        QTRY_COMPARE_WITH_TIMEOUT(controller->downloadsInFlight(), 0, 15000);
    controller = nullptr;
    OrvelLiveVoiceItem::setIntervalsForTesting(0, 0);
    f.tearDown();
}

void tst_voices::setUp(const QVector<QPair<QString, QString>> &voices)
{
    // The recording factory goes in before the engine type is chosen, so that the engine in use is
    // one whose calls mixerCalls() can read.
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("c1"));
    OrvelClassMaterial material;
    material.mid = QStringLiteral("7001");
    material.voices = voices;
    // Stored under the same id as the current class, and before the controller is told to refresh,
    // because the voices are taken from the current class's material.
    session.setClassMaterial(QStringLiteral("c1"), material);
    controller = new OrvelLiveVoiceController();
    OrvelAppFacade::instance().registerController(controller);
    panel = std::make_unique<OrvelLiveVoiceView>();
    panel->resize(320, 260);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    // Comes last, once the material, controller and panel exist. The tests read the rows straight
    // after setUp() without waiting.
    controller->onInvalidated();
}

// The five voices cover a cached file, a name outside ASCII, a name that looks like markup, two
// addresses ending in the same file name, and an address ending in "..".
void tst_voices::listAndLocalFiles()
{
    const QString files = f.standin.httpBase() + QStringLiteral("/files/");
    const QString high = f.standin.httpBase() + QStringLiteral("/voices/high/tone.wav");
    const QString low = f.standin.httpBase() + QStringLiteral("/voices/low/tone.wav");
    // A file already in the cache counts as downloaded when the list is built.
    const QString cached = OrvelLiveVoiceController::localPathOf(files + QStringLiteral("voice-7001-1.wav"));
    QVERIFY(QDir().mkpath(QFileInfo(cached).absolutePath()));
    QFile file(cached);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Four bytes are enough: the row counts as downloaded because the file is there, not because
    // it holds playable sound.
    file.write("RIFF");
    file.close();
    setUp({{QStringLiteral("Market chant"), files + QStringLiteral("voice-7001-1.wav")},
           {QStringLiteral("数数歌"), files + QStringLiteral("voice-7001-3.mp3")},
           {QStringLiteral("<b>High</b>"), high},
           {QStringLiteral("Low tone"), low},
           {QStringLiteral("Up"), f.standin.httpBase() + QStringLiteral("/voices/..")}});

    QCOMPARE(panel->rows().size(), 5);
    QVERIFY(!panel->emptyLabel()->isVisible());
    QStringList names;
    for (OrvelLiveVoiceItem *r : panel->rows())
        names << r->nameLabel()->text();
    QCOMPARE(names, (QStringList{"Market chant", "数数歌", "<b>High</b>", "Low tone", "Up"}));
    // text() returns the same string whether or not a label renders markup, so the name comparison
    // above cannot tell; the format has to be checked separately.
    QCOMPARE(row(2)->nameLabel()->textFormat(), Qt::PlainText);
    QVERIFY(row(0)->isDownloaded());
    // A row can be toggled only once its file is there. Before that a press means download, and
    // the button must not appear to be playing.
    QVERIFY(row(0)->playButton()->isCheckable());
    QVERIFY(!row(1)->isDownloaded());
    QVERIFY(!row(1)->playButton()->isCheckable());

    // Two voices ending in one file name keep their own files, each inside the voice folder.
    const QList<OrvelVoiceInfo> list = controller->voiceList();
    // Both addresses end in tone.wav and differ only in the folder, so a path built from the file
    // name alone would let one overwrite the other.
    QVERIFY(list.at(2).localPath != list.at(3).localPath);
    for (const OrvelVoiceInfo &v : list)
        QVERIFY2(OrvelHelper::isInsideFolder(v.localPath, OrvelHelper::getVoicePath()), qPrintable(v.localPath));
    QCOMPARE(QFileInfo(list.at(1).localPath).suffix(), QStringLiteral("mp3"));

    // Both tones download, each into its own file, with their own sound.
    press(2);
    // The three presses follow one another without waiting, so a download has to find its own row
    // and file even when others are under way.
    press(3);
    press(1);
    QTRY_VERIFY_WITH_TIMEOUT(row(1)->isDownloaded() && row(2)->isDownloaded() && row(3)->isDownloaded(), 15000);
    QVERIFY(!row(1)->isPlaying()); // a download does not start the file
    // A file that cannot be opened reads as empty, which is why the high tone is checked for
    // content before the two are compared.
    auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray highBytes = bytes(list.at(2).localPath);
    QVERIFY(!highBytes.isEmpty());
    QVERIFY(highBytes != bytes(list.at(3).localPath));
    QVERIFY(bytes(list.at(1).localPath).size() > 1000);
    QVERIFY(!f.standin.requestsTo(QStringLiteral("/files/voice-7001-3.mp3")).isEmpty());
    // The cached voice was listed but never pressed, and the service saw no request for it:
    // building the list fetches nothing for it.
    QVERIFY(f.standin.requestsTo(QStringLiteral("/files/voice-7001-1.wav")).isEmpty());
    // Asks the controller again, because list is a copy taken before the downloads and still holds
    // the old flags.
    QVERIFY(controller->voiceList().at(2).downloaded);
}

void tst_voices::noVoicesShowsTheNoticeCentred()
{
    setUp({});
    QVERIFY(panel->rows().isEmpty());
    QLabel *notice = panel->emptyLabel();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("no voices"));
    // Each half is rounded down on its own. With a panel 320 wide and a notice 61 wide, x is 160 -
    // 30 = 130, whereas (320 - 61) / 2 would give 129.
    QCOMPARE(notice->pos(), QPoint(panel->width() / 2 - notice->width() / 2, panel->height() / 2 - notice->height() / 2));
}

void tst_voices::downloadFailureAndRetry()
{
    const QString url = f.standin.httpBase() + QStringLiteral("/files/voice-7001-2.wav");
    const QString hanging = f.standin.httpBase() + QStringLiteral("/files/voice-7001-1.wav");
    // The count of 1 limits the 404 to the first request, so the second press gets the real file.
    // The hanging fault has no count and lasts until cleanup() releases it.
    QVERIFY(f.standin.setFault({{"path", "/files/voice-7001-2.wav"}, {"status", 404}, {"count", 1}}));
    QVERIFY(f.standin.setFault({{"path", "/files/voice-7001-1.wav"}, {"hang", true}}));
    setUp({{QStringLiteral("Chant"), url}, {QStringLiteral("Song"), hanging}});
    press(1); // held by the service: the row waits, nothing else is blocked
    press(0);
    // Needs both conditions: the request count shows that the failing download really went out,
    // and one download in flight shows that it has ended while the held one still waits.
    QTRY_VERIFY_WITH_TIMEOUT(f.standin.requestsTo(QStringLiteral("/files/voice-7001-2.wav")).size() == 1
                                 && controller->downloadsInFlight() == 1, 15000);
    QVERIFY(!row(0)->isDownloaded());
    // A failed download must leave nothing at the final path, or the next time the list is built
    // the voice would count as downloaded.
    QVERIFY(!QFileInfo::exists(controller->voiceList().at(0).localPath));
    // The next press tries again.
    press(0);
    QTRY_VERIFY_WITH_TIMEOUT(row(0)->isDownloaded(), 15000);
    QVERIFY(QFileInfo(controller->voiceList().at(0).localPath).size() > 44);
    QVERIFY(!row(1)->isDownloaded());
}

void tst_voices::onlyWebAddressesAreFetched()
{
    const QString local = QStringLiteral("file:///etc/hostname");
    setUp({{QStringLiteral("Local"), local}, {QStringLiteral("Ftp"), QStringLiteral("ftp://127.0.0.1/a.wav")}});
    press(0);
    press(1);
    // Checked straight after the clicks, before any event loop runs, so a download that started
    // and failed quickly would still be seen. The wait below gives a late result time to show.
    QCOMPARE(controller->downloadsInFlight(), 0);
    QTest::qWait(50);
    QVERIFY(!row(0)->isDownloaded());
    QVERIFY(!row(1)->isDownloaded());
}

void tst_voices::rowActions_data()
{
    // The state column has one letter per row, so "zi" means row 0 is paused and row 1 idle.
    QTest::addColumn<QStringList>("steps"); // "press N", "finish", "switch"
    QTest::addColumn<QStringList>("calls"); // mixer calls, "<path N>" for row N's file
    QTest::addColumn<QString>("state");     // each row: i idle, p playing, z paused

    QTest::newRow("start") << QStringList{"press 0"} << QStringList{"setVolume:80", "start:<path 0>,0,0,1"} << "pi";
    QTest::newRow("pause") << QStringList{"press 0", "press 0"}
                           << QStringList{"setVolume:80", "start:<path 0>,0,0,1", "pause:"} << "zi";
    QTest::newRow("resume") << QStringList{"press 0", "press 0", "press 0"}
                            << QStringList{"setVolume:80", "start:<path 0>,0,0,1", "pause:", "resume:"} << "pi";
    // The rows share one mixer, so the playing row stops before the next sets its volume and
    // starts. A paused row still holds the mixer and stops in the same way.
    QTest::newRow("the other row stops first")
        << QStringList{"press 0", "press 1"}
        << QStringList{"setVolume:80", "start:<path 0>,0,0,1", "stop:", "setVolume:80", "start:<path 1>,0,0,1"} << "ip";
    QTest::newRow("a paused row stops too")
        << QStringList{"press 0", "press 0", "press 1"}
        << QStringList{"setVolume:80", "start:<path 0>,0,0,1", "pause:", "stop:", "setVolume:80", "start:<path 1>,0,0,1"}
        << "ip";
    // Reaching the end also sends a stop to the mixer, and the row returns to idle.
    QTest::newRow("finish") << QStringList{"press 1", "finish"}
                            << QStringList{"setVolume:80", "start:<path 1>,0,0,1", "stop:"} << "ii";
    QTest::newRow("finish with nothing playing") << QStringList{"finish"} << QStringList{} << "ii";
    QTest::newRow("engine switch: reset, old mixer not told")
        << QStringList{"press 0", "switch"} << QStringList{} << "ii";
    QTest::newRow("after a switch the new engine plays")
        << QStringList{"press 0", "switch", "press 0"} << QStringList{"setVolume:80", "start:<path 0>,0,0,1"} << "pi";
}

void tst_voices::rowActions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    QFETCH(QString, state);
    const QString a = f.standin.httpBase() + QStringLiteral("/files/voice-7001-1.wav");
    const QString b = f.standin.httpBase() + QStringLiteral("/files/voice-7001-2.wav");
    // Empty files are enough to make both rows count as downloaded, so a press plays instead of
    // fetching. Each file is closed at the end of its pass, before setUp() builds the list.
    for (const QString &url : {a, b}) {
        const QString path = OrvelLiveVoiceController::localPathOf(url);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    setUp({{QStringLiteral("A"), a}, {QStringLiteral("B"), b}});
    OvRecordingLiveEngine *oldEngine = nullptr;
    int oldCalls = 0;
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("press ")))
            press(step.mid(6).toInt());
        else if (step == QLatin1String("finish"))
            emit OvRecordingLiveEngine::current()->liveObject()->onBGMPlayFinish();
        else if (step == QLatin1String("switch")) {
            // The class moves to the other engine; from here its calls are recorded.
            oldEngine = OvRecordingLiveEngine::current();
            OvLiveEngineManager::instance().setLiveEngineType(1);
            // Counted after the engine type has changed, so calls made by the change itself are
            // left out and the final check sees only what the rows do on the event.
            oldCalls = oldEngine->calls().size();
            // Cleared before the event is dispatched, so a call that the rows make on the new
            // engine while they reset still shows up.
            OvRecordingLiveEngine::current()->clearCalls();
            OrvelEvents::dispatch(OrvelEvents::SWITCH_ENGINE);
        }
    }
    QStringList expected;
    for (QString c : calls) {
        // The real paths depend on the service address and the voice folder, so the data rows hold
        // placeholders that are filled in here. c is a copy and can be changed.
        for (int i = 0; i < 2; ++i)
            c.replace(QStringLiteral("<path %1>").arg(i), controller->voiceList().at(i).localPath);
        expected << c;
    }
    QCOMPARE(mixerCalls(), expected);
    if (oldEngine) // the old engine's mixer was left alone
        QCOMPARE(oldEngine->calls().size(), oldCalls);
    QString shown;
    for (int i = 0; i < 2; ++i) {
        OrvelLiveVoiceItem *r = row(i);
        shown += r->isPlaying() ? (r->isPaused() ? QLatin1Char('z') : QLatin1Char('p')) : QLatin1Char('i');
        // The button shows pause only while playing; an idle row is back at the start.
        QCOMPARE(r->playButton()->isChecked(), r->isPlaying() && !r->isPaused());
        // A paused row still counts as playing here, so it must keep hold of the mixer too.
        QCOMPARE(r->holdsMixer(), r->isPlaying());
        if (!r->isPlaying()) {
            QCOMPARE(r->currentTimeLabel()->text(), QStringLiteral("00:00"));
            QCOMPARE(r->totalTimeLabel()->text(), QStringLiteral("00:00"));
            QCOMPARE(r->slider()->value(), 0);
        }
    }
    QCOMPARE(shown, state);
}

void tst_voices::progressAndSeek()
{
    const QString a = f.standin.httpBase() + QStringLiteral("/files/voice-7001-1.wav");
    const QString path = OrvelLiveVoiceController::localPathOf(a);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    setUp({{QStringLiteral("A"), a}});
    OvRecordingAudioMixer *mixer = OvRecordingLiveEngine::current()->recordingMixer();
    OrvelLiveVoiceItem *r = row(0);
    // A file whose length is not known yet shows no progress.
    mixer->setDuration(0);
    // A position without a length: a percentage would mean dividing by zero, so the slider has to
    // stay at 0.
    mixer->setReportedPosition(700);
    press(0);
    QTRY_COMPARE(r->currentTimeLabel()->text(), QStringLiteral("00:00"));
    QCOMPARE(r->slider()->value(), 0);

    mixer->setDuration(65000);
    mixer->setReportedPosition(32600);
    // 32600 of 65000 ms is 50.15 percent, shown as 50. The labels drop the part second, so 32.6 s
    // reads 00:32.
    QTRY_COMPARE(r->slider()->value(), 50);
    QCOMPARE(r->currentTimeLabel()->text(), QStringLiteral("00:32"));
    QCOMPARE(r->totalTimeLabel()->text(), QStringLiteral("01:05"));

    // A click on the bar seeks on release; progress resumes a little later.
    OvRecordingLiveEngine::current()->clearCalls();
    MySlider *bar = r->slider();
    const QPoint at(bar->width() / 5, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    // Progress stops while the mouse is down, or the next update would pull the handle away from
    // it.
    QVERIFY(!r->isProgressRunning());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    // The press already reports a release (a click seeks); every seek goes to the clicked place.
    const QStringList calls = mixerCalls();
    QVERIFY(!calls.isEmpty());
    QCOMPARE(QSet<QString>(calls.begin(), calls.end()).size(), 1);
    QVERIFY2(calls.first().startsWith(QLatin1String("setPosition:")), qPrintable(calls.join(' ')));
    // "setPosition:" is 12 characters long, so the rest is the target in milliseconds. With the
    // bar at 20, for example, it is 65000 * 20 / 100 = 13000.
    const int target = calls.first().mid(12).toInt();
    QCOMPARE(target, 65000 * bar->value() / 100);
    // A range instead of exactly 20, because the handle's size shifts the value that a click at
    // one fifth of the width gives.
    QVERIFY(bar->value() > 5 && bar->value() < 40);
    QTRY_VERIFY(r->isProgressRunning());
    QTRY_COMPARE(r->currentTimeLabel()->text(), OrvelLiveVoiceItem::formatTime(target));

    // Dragging shows the time under the handle before the release.
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    // Emitted while the button is still held, so no progress update overwrites the label: 65000 *
    // 80 / 100 is 52000 ms, or 00:52.
    emit bar->sliderMoved(80);
    QCOMPARE(r->currentTimeLabel()->text(), QStringLiteral("00:52"));
}

void tst_voices::formatTime_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    // Part seconds are cut, not rounded, and minutes run past 59 without an hours field: 6000000
    // ms is 100:00.
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("just under a minute") << 59999 << "00:59";
    QTest::newRow("65 s") << 65000 << "01:05";
    QTest::newRow("100 minutes") << 6000000 << "100:00";
}

void tst_voices::formatTime()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(OrvelLiveVoiceItem::formatTime(ms), text);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(tst_voices)
#include "tst_voices.moc"
