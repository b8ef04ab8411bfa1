/*
 * Checks the recording engine, a test double that notes each call with its arguments and lets the
 * test decide what its mixer and devices report. Calls on the engine and on its parts land in one
 * ordered record, which can be read whole, by name, or as actions without the queries. State
 * follows the calls or is set directly, and signals are posted by the test through the event loop.
 * The last test reaches the engine through the manager, a shared instance that cleanup resets
 * after each test.
 */
#include "OvCpuVideoRender.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingAudioMixer.h"
#include "OvRecordingDeviceManager.h"
#include "OvRecordingLiveEngine.h"

#include <QSignalSpy>
#include <QtTest>

class TestVostraRecordingEngine : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void recordsEveryCallInOrder();
    void stateFollowsCalls();
    void partsCanBeMissing();
    void devicesFromTheTest();
    void postedSignalsAreQueued();
    void managerHandsItOut();
};

// The manager outlives each test, so its engine and the installed factory must go, or a later test
// would begin with them. The empty function takes the place of the factory.
void TestVostraRecordingEngine::cleanup()
{
    OvLiveEngineManager::instance().releaseLiveEngine();
    OvLiveEngineManager::instance().setEngineFactoryForTesting({});
}

// The calls alternate between the engine, its mixer, its messenger and its devices, so the record
// has to keep one order across all these objects.
void TestVostraRecordingEngine::recordsEveryCallInOrder()
{
    OvRecordingLiveEngine engine(OV_LIVE_ENGINE_TYPE_1);
    OvCpuVideoRender render;
    OvLiveBeautyParams beauty;
    beauty.enabled = true;
    beauty.filterIndex = OV_BEAUTY_PEACH;
    beauty.levels.insert(QStringLiteral("blur_level"), 0.5f);

    engine.init({QStringLiteral("appid")});
    engine.joinChannel({QStringLiteral("12"), QStringLiteral("900"), QStringLiteral("k1"), {}, 3});
    engine.setupLocalVideo(&render);
    engine.setupRemoteVideo(nullptr, 42);
    engine.muteRemoteVideo(42, true);
    engine.setBeautyParams(beauty);
    engine.setSticker(0, QStringLiteral("none_filter"));
    engine.audioMixer()->start("/tmp/a.mp3", 0, 0, 1);
    engine.channelMessenger()->sendPeerMessage(QStringLiteral("13"), QStringLiteral("{}"), QStringLiteral("u1"));
    engine.deviceManager()->playTestAudio(QStringLiteral("/t.mp3"), false);

    // Actions leave out the queries that fetch a part, and calls on a part carry its prefix. Seven
    // engine calls come first, at 0 to 6, so in the full record the audioMixer query stands at 7
    // and mixer.start at 8.
    QCOMPARE(engine.actionNames(),
             QStringList({"init", "joinChannel", "setupLocalVideo", "setupRemoteVideo", "muteRemoteVideo", "setBeautyParams",
                          "setSticker", "mixer.start", "messenger.sendPeerMessage", "devices.playTestAudio"}));
    // Queries are in the full record, in their place.
    QCOMPARE(engine.callNames().mid(7, 2), QStringList({"audioMixer", "mixer.start"}));

    const QList<OvRecordedCall> calls = engine.calls();
    // Parameter structs are recorded whole inside a QVariant and must be read back as the type
    // they were stored with.
    QCOMPARE(calls.at(0).args.at(0).value<OvLiveInitParams>().appId, QStringLiteral("appid"));
    const OvLiveJoinParams join = engine.callsNamed("joinChannel").at(0).args.at(0).value<OvLiveJoinParams>();
    QCOMPARE(join.userId, QStringLiteral("12"));
    QCOMPARE(join.channelId, QStringLiteral("900"));
    QCOMPARE(join.agoraMediaKey, QStringLiteral("k1"));
    QCOMPARE(join.captureMode, 3);
    // The view is recorded as a pointer to the interface, so it is read as that type and the
    // renderer is cast to match.
    QCOMPARE(engine.callsNamed("setupLocalVideo").at(0).args.at(0).value<IOvLiveVideoView *>(),
             static_cast<IOvLiveVideoView *>(&render));
    // A null view is recorded as a null pointer in its place, so the user id stays the second
    // argument.
    const QVariantList remote = engine.callsNamed("setupRemoteVideo").at(0).args;
    QCOMPARE(remote.at(0).value<IOvLiveVideoView *>(), nullptr);
    QCOMPARE(remote.at(1).toULongLong(), 42ull);
    const OvLiveBeautyParams recordedBeauty = engine.callsNamed("setBeautyParams").at(0).args.at(0).value<OvLiveBeautyParams>();
    QVERIFY(recordedBeauty.enabled);
    QCOMPARE(recordedBeauty.filterIndex, int(OV_BEAUTY_PEACH));
    QCOMPARE(recordedBeauty.levels.value(QStringLiteral("blur_level")), 0.5f);
    QCOMPARE(engine.callsNamed("setSticker").at(0).args, QVariantList({0, QStringLiteral("none_filter")}));
    // The path went in as a char pointer but is compared as text, so the record does not depend on
    // the caller's buffer.
    QCOMPARE(engine.callsNamed("mixer.start").at(0).args, QVariantList({QStringLiteral("/tmp/a.mp3"), 0, 0, 1}));
    QCOMPARE(engine.callsNamed("messenger.sendPeerMessage").at(0).args,
             QVariantList({QStringLiteral("13"), QStringLiteral("{}"), QStringLiteral("u1")}));
    QCOMPARE(engine.callsNamed("devices.playTestAudio").at(0).args, QVariantList({QStringLiteral("/t.mp3"), false}));

    // Lets a test drop the calls of its own setup and look at the later ones alone.
    engine.clearCalls();
    QVERIFY(engine.calls().isEmpty());
}

// Default parameters are enough here: the double changes state without checking ids, where the
// local engine would refuse them.
void TestVostraRecordingEngine::stateFollowsCalls()
{
    OvRecordingLiveEngine engine;
    QVERIFY(!engine.isInited());
    QVERIFY(!engine.isInChannel());
    engine.init({});
    engine.joinChannel({});
    QVERIFY(engine.isInited());
    QVERIFY(engine.isInChannel());
    engine.leaveChannel();
    QVERIFY(!engine.isInChannel());
    // Puts the engine into a channel without a join, for tests that need the state and not the
    // call.
    engine.setInChannel(true);
    QVERIFY(engine.isInChannel());
    engine.setVersion(QStringLiteral("4.2"));
    QCOMPARE(engine.version(), QStringLiteral("4.2"));

    // The mixer from recordingMixer and the one from audioMixer share their values: what the test
    // sets on one is read through the other. A seek through the interface then replaces the
    // reported position, 1200 becoming 2500.
    OvRecordingAudioMixer *mixer = engine.recordingMixer();
    mixer->setDuration(5000);
    mixer->setReportedPosition(1200);
    QCOMPARE(engine.audioMixer()->getDuration(), 5000);
    QCOMPARE(engine.audioMixer()->getPosition(), 1200);
    engine.audioMixer()->setPosition(2500);
    QCOMPARE(engine.audioMixer()->getPosition(), 2500);
    // No signal of its own: the test decides what the engine reports.
    QSignalSpy spy(engine.liveObject(), &OvLiveObject::onLiveJoinSuccess);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// A part switched off is returned as null, but asking for it is still recorded. The action list
// stays empty, because asking is a query.
void TestVostraRecordingEngine::partsCanBeMissing()
{
    OvRecordingLiveEngine engine;
    engine.setHasAudioMixer(false);
    engine.setHasChannelMessenger(false);
    engine.setHasDeviceManager(false);
    QCOMPARE(engine.audioMixer(), nullptr);
    QCOMPARE(engine.channelMessenger(), nullptr);
    QCOMPARE(engine.deviceManager(), nullptr);
    QCOMPARE(engine.callNames(), QStringList({"audioMixer", "channelMessenger", "deviceManager"}));
    QVERIFY(engine.actionNames().isEmpty());
}

void TestVostraRecordingEngine::devicesFromTheTest()
{
    OvRecordingLiveEngine engine;
    OvRecordingDeviceManager *fake = engine.recordingDevices();
    // The map holds cameras and microphones, hence size 2 below. The current speaker is set
    // separately and need not be in the map.
    fake->setDeviceMap({{OV_DEVICE_CAMERA, {{QStringLiteral("Cam A"), QStringLiteral("a")}, {QStringLiteral("Cam B"), QStringLiteral("b")}}},
                        {OV_DEVICE_MICPHONE, {{QStringLiteral("Mic"), QStringLiteral("m")}}}});
    fake->setCurrent(OV_DEVICE_SPEAKER, {QStringLiteral("Spk"), QStringLiteral("s")});
    IOvLiveDeviceManager *devices = engine.deviceManager();
    QCOMPARE(devices->deviceMap().size(), 2);
    QCOMPARE(devices->deviceMap().value(OV_DEVICE_CAMERA).at(1).first, QStringLiteral("Cam B"));
    QCOMPARE(devices->currentSpeaker().second, QStringLiteral("s"));
    // Selection works by id and takes the name from the map: "b" gives "Cam B".
    devices->selectCamera(QStringLiteral("b"));
    QCOMPARE(devices->currentCamera(), OvLiveDevice(QStringLiteral("Cam B"), QStringLiteral("b")));
    // An unknown id keeps the earlier choice, yet the call is recorded, which is why the action
    // list ends with two selections.
    devices->selectCamera(QStringLiteral("unknown"));
    QCOMPARE(devices->currentCamera().second, QStringLiteral("b"));
    // A microphone in the map does not become current until it is selected.
    QVERIFY(devices->currentMicphone().second.isEmpty());
    QCOMPARE(engine.actionNames(), QStringList({"devices.selectCamera", "devices.selectCamera"}));
}

void TestVostraRecordingEngine::postedSignalsAreQueued()
{
    OvRecordingLiveEngine engine;
    QSignalSpy quality(engine.liveObject(), &OvLiveObject::onLiveNetworkQuality);
    QSignalSpy error(engine.liveObject(), &OvLiveObject::onSDKDeviceError);
    QSignalSpy cpu(engine.liveObject(), &OvLiveObject::onHighCpuWarning);
    engine.post(&OvLiveObject::onLiveNetworkQuality, QStringLiteral("13"), 2, 6);
    // The plain literal is converted to the signal's string parameter, as the last comparison
    // shows.
    engine.post(&OvLiveObject::onSDKDeviceError, 10000, "rtc disconnect", QString(), QString());
    engine.post(&OvLiveObject::onHighCpuWarning);
    QCOMPARE(quality.count() + error.count() + cpu.count(), 0);
    // The CPU warning was posted last and queued events for one object arrive in order, so once it
    // is here the other two can be checked without waiting.
    QTRY_COMPARE(cpu.count(), 1);
    QCOMPARE(quality.count(), 1);
    QCOMPARE(quality.first(), QVariantList({QStringLiteral("13"), 2, 6}));
    QCOMPARE(error.first(), QVariantList({10000, QStringLiteral("rtc disconnect"), QString(), QString()}));
}

// The factory must be in place before the manager is given a type, since that is when the engine
// is made. Until then current returns null.
void TestVostraRecordingEngine::managerHandsItOut()
{
    OvRecordingLiveEngine::installFactory();
    QCOMPARE(OvRecordingLiveEngine::current(), nullptr);
    QVERIFY(OvLiveEngineManager::instance().setLiveEngineType(2));
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    QVERIFY(engine);
    QCOMPARE(int(engine->engineType()), 2);
    // The call goes in through the manager and is read through current, which proves that both are
    // the same object. The value 300 is recorded as it was passed.
    OvLiveEngineManager::instance().getLiveEngine()->setPlaybackVolume(300);
    QCOMPARE(engine->callsNamed("setPlaybackVolume").at(0).args, QVariantList({300}));
}

QTEST_MAIN(TestVostraRecordingEngine)
#include "tst_vostra_recording_engine.moc"
