/*
 * Drives the local live engine through its public calls and checks return values, state queries
 * and the signals of its live object. Most tests make a fresh engine, bring it to an initialised
 * or joined state with the helpers, act on it and then run the event loop, because the signals
 * under test are delivered there and not inside the call. The queued-signal test is table driven:
 * each row carries its preparation and its call as functions, so one body serves both engine
 * types. The view tests pair the engine with the CPU renderer, which is then tested alone for
 * drawing and for frames from another thread.
 */
#include "OvCpuVideoRender.h"
#include "OvLocalLiveEngine.h"

#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {
// One accepted app id per engine type: 32 lowercase hex digits for type 1, ten decimal digits for
// type 2. appIdForm_data cuts and alters these same values to get its refused rows, so a change
// here shifts those too.
const QString kAppId1 = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kAppId2 = QStringLiteral("1400123456");

// Filled by position: user id 12, channel id 900, two keys, capture mode 0. User and channel must
// stay non-empty, since a join without either is refused.
OvLiveJoinParams joinParams()
{
    return {QStringLiteral("12"), QStringLiteral("900"), QStringLiteral("k1"), QStringLiteral("k2"), 0};
}

// Picks the app id from the engine's own type, then runs the event loop so that the queued init
// signal is delivered here and not counted by a spy that the test attaches later.
void initEngine(OvLocalLiveEngine &engine)
{
    QVERIFY(engine.init({engine.engineType() == OV_LIVE_ENGINE_TYPE_1 ? kAppId1 : kAppId2}));
    QCoreApplication::processEvents();
}
} // namespace

using EngineStep = std::function<void(OvLocalLiveEngine &)>;
// Lets the test steps travel through the data table, whose columns need a type known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(EngineStep)

class TestVostraLocalEngine : public QObject
{
    Q_OBJECT

private slots:
    void signalsAreQueued_data();
    void signalsAreQueued();
    void appIdForm_data();
    void appIdForm();
    void joinRefused_data();
    void joinRefused();
    void startNeedsInit();
    void viewsAreForgottenWithTheirWidget();
    void replacedViewIsCleared();
    void devicesWithoutHardware();
    void channelMessagesNeedChannel();
    void renderShowsFrameScaledAndCentred();
    void renderTakesFramesFromOtherThreads();
};

// Each row gives the steps to take before listening, the call under test, and the one signal with
// its arguments which that call must queue.
void TestVostraLocalEngine::signalsAreQueued_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<EngineStep>("prepare");
    QTest::addColumn<EngineStep>("call");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("args");

    const EngineStep nothing = [](OvLocalLiveEngine &) {};
    const EngineStep inited = [](OvLocalLiveEngine &e) { initEngine(e); };
    // Running the events after the join delivers the join signal before the spy exists, so a leave
    // or mixer row counts just what its own call posts.
    const EngineStep joined = [](OvLocalLiveEngine &e) {
        initEngine(e);
        QVERIFY(e.joinChannel(joinParams()));
        QCoreApplication::processEvents();
    };
    for (int type : {1, 2}) {
        const QByteArray t = "type " + QByteArray::number(type) + ": ";
        QTest::newRow(t + "init") << type << nothing
                                  << EngineStep([type](OvLocalLiveEngine &e) { QVERIFY(e.init({type == 1 ? kAppId1 : kAppId2})); })
                                  << QByteArray(SIGNAL(onLiveInvalidated())) << QVariantList();
        // A refused init reports twice: false at once, and a queued failure signal with the
        // reason. The id "x" fits neither form, so the row works for both types.
        QTest::newRow(t + "init with bad app id")
            << type << nothing << EngineStep([](OvLocalLiveEngine &e) { QVERIFY(!e.init({QStringLiteral("x")})); })
            << QByteArray(SIGNAL(onLiveInvalidateFail(QString))) << QVariantList{QStringLiteral("invalid app id")};
        QTest::newRow(t + "join") << type << inited
                                  << EngineStep([](OvLocalLiveEngine &e) { QVERIFY(e.joinChannel(joinParams())); })
                                  << QByteArray(SIGNAL(onLiveJoinSuccess(QString))) << QVariantList{QString()};
        QTest::newRow(t + "leave") << type << joined << EngineStep([](OvLocalLiveEngine &e) { e.leaveChannel(); })
                                   << QByteArray(SIGNAL(onLiveUserLeave(QString))) << QVariantList{QString()};
        QTest::newRow(t + "refresh devices")
            << type << nothing << EngineStep([](OvLocalLiveEngine &e) { e.deviceManager()->refreshDevices(); })
            << QByteArray(SIGNAL(onLiveDeviceUpdate())) << QVariantList();
        // The file exists but holds just the four bytes RIFF, so start accepts it although there
        // is no sound in it, and the finish signal still has to come.
        QTest::newRow(t + "mixer start") << type << joined << EngineStep([](OvLocalLiveEngine &e) {
            const QString path = TestSupport::testTmpDir() + QStringLiteral("/sound.wav");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
            // Closing flushes the buffered bytes to disk before the mixer opens the path.
            file.close();
            QVERIFY(e.audioMixer()->start(path.toUtf8().constData(), 0, 0, 1));
        }) << QByteArray(SIGNAL(onBGMPlayFinish())) << QVariantList();
        // Here start returns false, yet the finish signal is queued all the same, so a caller
        // waiting for the end is not left waiting.
        QTest::newRow(t + "mixer start of missing file")
            << type << joined << EngineStep([](OvLocalLiveEngine &e) { QVERIFY(!e.audioMixer()->start("/nonexistent/a.mp3", 1, 1, 1)); })
            << QByteArray(SIGNAL(onBGMPlayFinish())) << QVariantList();
    }
}

// The count must go from 0 right after the call to 1 once the event loop runs, and stay 1 after
// another round, which rules out a second copy of the signal.
void TestVostraLocalEngine::signalsAreQueued()
{
    QFETCH(int, type);
    QFETCH(EngineStep, prepare);
    QFETCH(EngineStep, call);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, args);

    OvLocalLiveEngine engine(static_cast<OvLiveEngineType>(type));
    prepare(engine);
    QSignalSpy spy(engine.liveObject(), signal.constData());
    // SIGNAL strings are matched at run time, so a misspelt one shows up here and not as a signal
    // that never comes.
    QVERIFY(spy.isValid());
    call(engine);
    QCOMPARE(spy.count(), 0); // never inside the call
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), args);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

// Rows sit right beside the limits, 31 and 33 digits around 32 and 9 below 10, and the uppercase
// row keeps the length and changes just the case.
void TestVostraLocalEngine::appIdForm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1: 32 lowercase hex") << 1 << kAppId1 << true;
    QTest::newRow("1: uppercase hex") << 1 << kAppId1.toUpper() << false;
    QTest::newRow("1: 31 digits") << 1 << kAppId1.left(31) << false;
    QTest::newRow("1: 33 digits") << 1 << kAppId1 + QLatin1Char('0') << false;
    QTest::newRow("1: type 2 form") << 1 << kAppId2 << false;
    QTest::newRow("2: 10 digits") << 2 << kAppId2 << true;
    QTest::newRow("2: 9 digits") << 2 << kAppId2.left(9) << false;
    // Ten characters long, so the length fits and the letter alone causes the refusal.
    QTest::newRow("2: letter") << 2 << QStringLiteral("14001234a6") << false;
    QTest::newRow("2: empty") << 2 << QString() << false;
}

// A refused init must leave the engine uninitialised, so one expected value serves for both the
// result and isInited.
void TestVostraLocalEngine::appIdForm()
{
    QFETCH(int, type);
    QFETCH(QString, appId);
    QFETCH(bool, valid);
    OvLocalLiveEngine engine(static_cast<OvLiveEngineType>(type));
    QCOMPARE(engine.init({appId}), valid);
    QCOMPARE(engine.isInited(), valid);
}

// Each row breaks one condition for joining and meets the others, so a refusal can be traced to
// that condition.
void TestVostraLocalEngine::joinRefused_data()
{
    QTest::addColumn<bool>("inited");
    QTest::addColumn<bool>("alreadyIn");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("channelId");
    QTest::newRow("not inited") << false << false << "12" << "900";
    QTest::newRow("already in channel") << true << true << "12" << "900";
    QTest::newRow("no user id") << true << false << "" << "900";
    QTest::newRow("no channel id") << true << false << "12" << "";
}

void TestVostraLocalEngine::joinRefused()
{
    QFETCH(bool, inited);
    QFETCH(bool, alreadyIn);
    QFETCH(QString, userId);
    QFETCH(QString, channelId);
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    if (inited)
        initEngine(engine);
    // The first join's success signal is delivered before the spy below is attached; otherwise the
    // expected count of 0 would fail in this row.
    if (alreadyIn) {
        QVERIFY(engine.joinChannel(joinParams()));
        QCoreApplication::processEvents();
    }
    QSignalSpy spy(engine.liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QVERIFY(!engine.joinChannel({userId, channelId, {}, {}, 0}));
    // A refused join leaves the channel state alone: still in after a repeated join, still out in
    // the other rows.
    QCOMPARE(engine.isInChannel(), alreadyIn);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    // Leaving when not in a channel reports nothing.
    OvLocalLiveEngine idle(OV_LIVE_ENGINE_TYPE_1);
    QSignalSpy leaveSpy(idle.liveObject(), &OvLiveObject::onLiveUserLeave);
    idle.leaveChannel();
    QCoreApplication::processEvents();
    QCOMPARE(leaveSpy.count(), 0);
}

// The same start call fails before init and succeeds after it, and isStarted follows the result
// each time.
void TestVostraLocalEngine::startNeedsInit()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    QVERIFY(!engine.start());
    QVERIFY(!engine.isStarted());
    initEngine(engine);
    QVERIFY(engine.start());
    QVERIFY(engine.isStarted());
    QVERIFY(engine.init({kAppId1})); // a second init keeps the engine as it is
    QVERIFY(!engine.version().isEmpty());
}

// The engine does not own its views. They are made on the heap so that they can be deleted while
// the engine still lives, and it must then report null for both by itself.
void TestVostraLocalEngine::viewsAreForgottenWithTheirWidget()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    auto *local = new OvCpuVideoRender;
    auto *remote = new OvCpuVideoRender;
    engine.setupLocalVideo(local);
    engine.setupRemoteVideo(remote, 42);
    QCOMPARE(engine.localView(), static_cast<IOvLiveVideoView *>(local));
    QCOMPARE(engine.remoteView(42), static_cast<IOvLiveVideoView *>(remote));
    delete local;
    delete remote;
    QCOMPARE(engine.localView(), nullptr);
    QCOMPARE(engine.remoteView(42), nullptr);
    engine.setupLocalVideo(nullptr); // must not touch the deleted view
    engine.setupRemoteVideo(nullptr, 42);
}

// Setting another view, or null, clears the frame of the view that was there. Both views get a red
// frame first, so that a cleared one can be told from one that never had a picture.
void TestVostraLocalEngine::replacedViewIsCleared()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    // Declared after the engine, so both views are destroyed before it, the second one while it is
    // still set as the local view.
    OvCpuVideoRender first;
    OvCpuVideoRender second;
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::red);
    first.renderFrame(frame);
    second.renderFrame(frame);
    engine.setupLocalVideo(&first);
    engine.setupLocalVideo(&second);
    QVERIFY(first.currentFrame().isNull());
    QVERIFY(!second.currentFrame().isNull());
    engine.setupRemoteVideo(&first, 7);
    // The first view was emptied when it was replaced above, so it needs a new frame before the
    // null view for user 7 can be seen to clear it.
    first.renderFrame(frame);
    engine.setupRemoteVideo(nullptr, 7);
    QVERIFY(first.currentFrame().isNull());
    QCOMPARE(engine.remoteView(7), nullptr);
}

// With an empty device map the selected ids match nothing, and the current devices keep an empty
// id instead of taking over the unknown one.
void TestVostraLocalEngine::devicesWithoutHardware()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_2);
    IOvLiveDeviceManager *devices = engine.deviceManager();
    QVERIFY(devices->deviceMap().isEmpty());
    devices->selectCamera(QStringLiteral("cam-1"));
    devices->selectMicphone(QStringLiteral("mic-1"));
    devices->selectSpeaker(QStringLiteral("spk-1"));
    QVERIFY(devices->currentCamera().second.isEmpty());
    QVERIFY(devices->currentMicphone().second.isEmpty());
    QVERIFY(devices->currentSpeaker().second.isEmpty());

    // A microphone test without a current microphone must not report a volume, so the count stays
    // 0 after the events have run.
    QSignalSpy volume(engine.liveObject(), &OvLiveObject::onLiveVolumeChange);
    devices->enableMicphoneTest(true);
    devices->enableCameraTest(true);
    devices->playTestAudio(QStringLiteral("/nonexistent/test.mp3"), true);
    devices->playTestAudio(QStringLiteral("/nonexistent/test.mp3"), false);
    QCoreApplication::processEvents();
    QCOMPARE(volume.count(), 0);
}

void TestVostraLocalEngine::channelMessagesNeedChannel()
{
    OvLocalLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    IOvLiveChannelMessenger *messenger = engine.channelMessenger();
    QVERIFY(messenger);
    QVERIFY(!messenger->sendChannelMessage(QStringLiteral("{}"), QStringLiteral("u1")));
    initEngine(engine);
    // No events run between this join and the next send, so being in the channel counts from the
    // return of joinChannel and not from its queued signal.
    QVERIFY(engine.joinChannel(joinParams()));
    QVERIFY(messenger->sendChannelMessage(QStringLiteral("{}"), QStringLiteral("u1")));
    QVERIFY(messenger->sendPeerMessage(QStringLiteral("13"), QStringLiteral("{}"), QStringLiteral("u2")));
    // Inside the channel a message is still refused when the peer id is empty, or, on the next
    // line, when the text is.
    QVERIFY(!messenger->sendPeerMessage(QString(), QStringLiteral("{}"), QStringLiteral("u3")));
    QVERIFY(!messenger->sendChannelMessage(QString(), QStringLiteral("u4")));
}

// The frame keeps its shape: 40x40 in a 200x100 widget is scaled by the smaller of 5 and 2.5,
// giving 100x100, and (200 - 100) / 2 leaves 50 black pixels on each side.
void TestVostraLocalEngine::renderShowsFrameScaledAndCentred()
{
    QWidget parent;
    auto *render = new OvCpuVideoRender(&parent);
    render->resize(200, 100);
    QImage frame(40, 40, QImage::Format_RGB32);
    frame.fill(Qt::red);
    render->renderFrame(frame);
    // grab paints the widget into a pixmap, so it need not be shown on a screen.
    const QImage shot = render->grab().toImage();
    QCOMPARE(shot.pixelColor(100, 50), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(5, 50), QColor(Qt::black));   // left bar
    QCOMPARE(shot.pixelColor(195, 50), QColor(Qt::black)); // right bar
    QCOMPARE(shot.pixelColor(55, 50), QColor(Qt::red));    // picture spans 50..150

    // The centre was red a moment ago, so black here proves that the old picture is painted over.
    render->clearFrame();
    QCOMPARE(render->grab().toImage().pixelColor(100, 50), QColor(Qt::black));
}

// The widget lives in the main thread while renderFrame runs in the worker. The frame is captured
// by value, so the worker holds its own image handle.
void TestVostraLocalEngine::renderTakesFramesFromOtherThreads()
{
    OvCpuVideoRender render;
    render.resize(20, 20);
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::green);
    QThread *worker = QThread::create([&render, frame]() { render.renderFrame(frame); });
    worker->start();
    // The thread must have ended before it is deleted, and before render, which it uses by
    // reference, goes out of scope.
    QVERIFY(worker->wait(5000));
    delete worker;
    // The worker is done, but the frame may still have to pass through this thread's event loop,
    // so the check is repeated until it arrives.
    QTRY_VERIFY(!render.currentFrame().isNull());
    QCOMPARE(render.currentFrame().pixelColor(0, 0), QColor(Qt::green));
}

QTEST_MAIN(TestVostraLocalEngine)
#include "tst_vostra_local_engine.moc"
