/*
 * Exercises the engine manager through its single shared instance: selecting a type, switching
 * between types, releasing, and replacing the way engines are built. Because that instance
 * outlives each test, every case relies on the cleanup after the previous one to start with no
 * engine and type 0. The table-driven cases check which type numbers are accepted. The later ones
 * follow an engine that has been replaced, using a recording engine where calls and queued signals
 * must be observed and the local engine elsewhere.
 */
#include "OvLiveEngineManager.h"
#include "OvLocalLiveEngine.h"
#include "OvRecordingLiveEngine.h"

#include <QSignalSpy>
#include <QtTest>

class TestVostraEngineManager : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void selectType_data();
    void selectType();
    void switchRules_data();
    void switchRules();
    void switchBeforeSelectRefused();
    void releaseAndSelectAgain();
    void retiredEngineIsSilencedAndLeavesChannel();
    void switchInsideOldEngineSignal();
    void factoryForTesting();

private:
    OvLiveEngineManager &manager() { return OvLiveEngineManager::instance(); }
};

// Qt Test runs this after every test function and every data row, also when a check failed and
// returned early. An engine or factory left behind would therefore not leak into the next case.
void TestVostraEngineManager::cleanup()
{
    manager().releaseLiveEngine();
    // An empty factory puts the manager back to building local engines.
    manager().setEngineFactoryForTesting({});
}

void TestVostraEngineManager::selectType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("type 1") << 1 << true;
    QTest::newRow("type 2") << 2 << true;
    QTest::newRow("none") << 0 << false;
    QTest::newRow("unknown 3") << 3 << false;
    QTest::newRow("negative") << -1 << false;
}

// Type 0 means no engine, so it is refused like 3 and -1, and a refusal must leave the manager
// empty.
void TestVostraEngineManager::selectType()
{
    QFETCH(int, type);
    QFETCH(bool, accepted);
    QCOMPARE(manager().getLiveEngine(), nullptr);
    QCOMPARE(manager().setLiveEngineType(type), accepted);
    if (!accepted) {
        QCOMPARE(manager().getLiveEngine(), nullptr);
        QCOMPARE(int(manager().getCurEngineType()), 0);
        return;
    }
    IOvLiveEngine *engine = manager().getLiveEngine();
    QVERIFY(engine);
    QCOMPARE(int(engine->engineType()), type);
    QCOMPARE(int(manager().getCurEngineType()), type);
    QVERIFY(dynamic_cast<OvLocalLiveEngine *>(engine));
    QVERIFY(engine->liveObject());
    QVERIFY(engine->audioMixer());
    QVERIFY(engine->deviceManager());
    // Selecting the type in use keeps the engine.
    QVERIFY(manager().setLiveEngineType(type));
    QCOMPARE(manager().getLiveEngine(), engine);
}

void TestVostraEngineManager::switchRules_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("2 to 1") << 2 << 1 << true << true;
    QTest::newRow("1 to 2") << 1 << 2 << true << true;
    QTest::newRow("same type kept") << 2 << 2 << true << false;
    QTest::newRow("unknown refused") << 2 << 3 << false << false;
    QTest::newRow("none refused") << 1 << 0 << false << false;
}

// A refused switch must change nothing: going from 2 to 3 returns false, keeps the same engine
// object and still reports type 2. Switching from 2 to 2 is accepted but also keeps the object.
void TestVostraEngineManager::switchRules()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, accepted);
    QFETCH(bool, replaced);
    QVERIFY(manager().setLiveEngineType(from));
    IOvLiveEngine *before = manager().getLiveEngine();
    QCOMPARE(manager().switchLiveEngine(to), accepted);
    IOvLiveEngine *after = manager().getLiveEngine();
    QVERIFY(after);
    // Only the addresses are compared; a replaced engine is not dereferenced here.
    QCOMPARE(after != before, replaced);
    QCOMPARE(int(manager().getCurEngineType()), accepted ? to : from);
    QCOMPARE(int(after->engineType()), int(manager().getCurEngineType()));
}

// Switching needs an engine to replace, so even the valid type 1 is refused while none is
// selected.
void TestVostraEngineManager::switchBeforeSelectRefused()
{
    QVERIFY(!manager().switchLiveEngine(1));
    QCOMPARE(manager().getLiveEngine(), nullptr);
    QCOMPARE(int(manager().getCurEngineType()), 0);
}

void TestVostraEngineManager::releaseAndSelectAgain()
{
    QVERIFY(manager().setLiveEngineType(2));
    QVERIFY(manager().switchLiveEngine(1));
    manager().releaseLiveEngine();
    QCOMPARE(manager().getLiveEngine(), nullptr);
    QCOMPARE(int(manager().getCurEngineType()), 0);
    manager().releaseLiveEngine(); // twice is harmless
    QVERIFY(manager().setLiveEngineType(2));
    QVERIFY(manager().getLiveEngine());
    QCOMPARE(int(manager().getCurEngineType()), 2);
}

void TestVostraEngineManager::retiredEngineIsSilencedAndLeavesChannel()
{
    // Must come before the selection, since the factory is used when an engine is created.
    OvRecordingLiveEngine::installFactory();
    QVERIFY(manager().setLiveEngineType(2));
    OvRecordingLiveEngine *old = OvRecordingLiveEngine::current();
    QVERIFY(old);
    old->setInChannel(true);
    QSignalSpy spy(old->liveObject(), &OvLiveObject::onLiveJoinSuccess);
    // Queued, not delivered at once: the switch below happens while this signal is still pending.
    old->post(&OvLiveObject::onLiveJoinSuccess, QStringLiteral("7"));

    QVERIFY(manager().switchLiveEngine(1));
    QVERIFY(OvRecordingLiveEngine::current() != old);
    // Reads the old engine after its replacement, which works because the manager keeps a retired
    // engine until a later switch.
    QVERIFY(old->actionNames().contains(QStringLiteral("leaveChannel")));
    // A signal the old engine had queued reaches nobody once it is replaced.
    QCoreApplication::processEvents();
    // The second pass catches events that were posted while the first was running.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

void TestVostraEngineManager::switchInsideOldEngineSignal()
{
    // The class controller switches engines from a slot of the old engine's leave signal.
    QVERIFY(manager().setLiveEngineType(1));
    IOvLiveEngine *old = manager().getLiveEngine();
    QVERIFY(old->init({QStringLiteral("0123456789abcdef0123456789abcdef")}));
    QVERIFY(old->joinChannel({QStringLiteral("12"), QStringLiteral("900"), {}, {}, 0}));
    bool switched = false;
    // Ties the connection to this function: it is destroyed before the locals the lambda captures
    // by reference, so the slot cannot run on dead variables.
    QObject context;
    QObject::connect(old->liveObject(), &OvLiveObject::onLiveUserLeave, &context, [&]() {
        switched = manager().switchLiveEngine(2);
        // The old engine stays usable until this slot has returned.
        QVERIFY(!old->isInChannel());
    });
    old->leaveChannel();
    QTRY_VERIFY(switched);
    QCOMPARE(int(manager().getCurEngineType()), 2);
    // The next switch frees the retired engine; the current one is untouched.
    QVERIFY(manager().switchLiveEngine(1));
    QVERIFY(manager().getLiveEngine()->liveObject());
}

void TestVostraEngineManager::factoryForTesting()
{
    QList<int> madeTypes;
    // The lambda holds a reference to a local list, so it must not be called after this function.
    // It is removed below, or by the cleanup if a check returns early.
    manager().setEngineFactoryForTesting([&](OvLiveEngineType type) -> std::unique_ptr<IOvLiveEngine> {
        madeTypes << type;
        return std::make_unique<OvRecordingLiveEngine>(type);
    });
    QVERIFY(manager().setLiveEngineType(2));
    QVERIFY(manager().switchLiveEngine(1));
    // One creation per selection or switch, in that order, with no extra engine built.
    QCOMPARE(madeTypes, QList<int>({2, 1}));
    QVERIFY(OvRecordingLiveEngine::current());
    QCOMPARE(int(OvRecordingLiveEngine::current()->engineType()), 1);

    // Affects only engines created later, so a further switch is needed to get a local one.
    manager().setEngineFactoryForTesting({});
    QVERIFY(manager().switchLiveEngine(2));
    QVERIFY(dynamic_cast<OvLocalLiveEngine *>(manager().getLiveEngine()));
    QCOMPARE(OvRecordingLiveEngine::current(), nullptr);
}

QTEST_MAIN(TestVostraEngineManager)
#include "tst_vostra_engine_manager.moc"
