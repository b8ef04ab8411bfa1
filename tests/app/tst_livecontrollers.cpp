// What the live-class controllers do before their own features exist: the engine start after
// sign-in, the engine connection of the live-message controller, and JOIN_CLASS while in class.
#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "controller/OrvelLiveVideoController.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelDeployConfig.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelMessagePresenter.h"

#include "OvLiveEngineManager.h"
#include "OvLiveInitParams.h"
#include "OvLiveObject.h"
#include "OvRecordingLiveEngine.h"
#include "utils/OrvelViewIds.h"

#include <QtTest>

class tst_livecontrollers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loginCompleteStartsTheEngineOnce();
    void joinWhileInClassIsIgnored_data();
    void joinWhileInClassIsIgnored();
    void videoControllerOwnsItsPingThread();

private:
    std::unique_ptr<OrvelApp> app;
};

void tst_livecontrollers::init()
{
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    // A join's request may fail here (no service): its box must not block the test.
    OrvelMessagePresenter::setHandlerForTesting([](QWidget *, const QString &, const QString &) {});
    app = std::make_unique<OrvelApp>();
    app->registerModels();
    app->registerControllers();
}

void tst_livecontrollers::cleanup()
{
    app.reset();
    OrvelMessagePresenter::setHandlerForTesting({});
    OvLiveEngineManager::instance().setEngineFactoryForTesting({});
    OrvelSessionData::instance().setInClass(false);
}

void tst_livecontrollers::loginCompleteStartsTheEngineOnce()
{
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    QVERIFY(engine);
    engine->clearCalls();
    OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
    QCOMPARE(engine->actionNames(), QStringList({"init", "start"}));
    const auto init = engine->callsNamed(QStringLiteral("init"));
    QCOMPARE(init.first().args.first().value<OvLiveInitParams>().appId, OrvelDeployConfig::instance().engine2AppId());

    engine->clearCalls();
    OrvelEvents::dispatch(OrvelEvents::HTTP_LOGIN_COMPLETE);
    QVERIFY(engine->callsNamed(QStringLiteral("init")).isEmpty());
}

void tst_livecontrollers::videoControllerOwnsItsPingThread()
{
    auto *video
        = dynamic_cast<OrvelLiveVideoController *>(OrvelAppFacade::instance().getController(OrvelViewIds::LIVE_VIDEO));
    QVERIFY(video);
    QPointer<OrvelPingThread> ping = video->getPingThread();
    QVERIFY(ping);
    QCOMPARE(ping->parent(), video);
    app.reset(); // freed with its controller, and the thread is not left running
    QVERIFY(!ping);
}

void tst_livecontrollers::joinWhileInClassIsIgnored_data()
{
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("classId");
    QTest::newRow("in class: ignored") << true << "join class ignored, already in class: \"c-2\"" << "c-1";
    QTest::newRow("out of class: joined") << false << "join class : c-2" << "c-2";
}

void tst_livecontrollers::joinWhileInClassIsIgnored()
{
    QFETCH(bool, inClass);
    QFETCH(QString, logged);
    QFETCH(QString, classId);
    OrvelSessionData::instance().setInClass(inClass);
    OrvelSessionData::instance().setClassId(QStringLiteral("c-1"));
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { lines << text; });
    OrvelEvents::dispatch(OrvelEvents::JOIN_CLASS, QStringLiteral("c-2"));
    qInstallMessageHandler(previous);

    // Exactly one outcome: the join goes ahead out of class, and never while a class runs.
    QCOMPARE(lines.filter(QStringLiteral("join class")), QStringList{logged});
    QCOMPARE(OrvelSessionData::instance().getClassId(), classId);
    QVERIFY(OrvelSessionData::instance().isInClass()); // joining, or still in the running class
}

QTEST_MAIN(tst_livecontrollers)
#include "tst_livecontrollers.moc"
