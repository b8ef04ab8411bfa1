// Start-up builds every model and controller in table order, asks for the sign-in window, and the
// quit event tears everything down in order.
#include "app/OrvelApp.h"
#include "app/OrvelAppFacade.h"
#include "app/OrvelEvents.h"
#include "app/OrvelStartup.h"
#include "app/OrvelViewManager.h"
#include "controller/OrvelLiveClassController.h"
#include "controller/OrvelLiveMessageController.h"
#include "log/OrvelLogger.h"
#include "view/login/OrvelLoginWidget.h"

#include "OvLiveEngineManager.h"
#include "utils/OrvelViewIds.h"

#include <QtTest>

namespace {
// A message handler is a plain function without a context argument, so the list to fill is reached
// through this pointer. While it is null, messages are dropped.
QStringList *g_lines = nullptr;
void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (g_lines)
        g_lines->append(msg);
}
} // namespace

// Takes one application object through its whole life in a single test, because the later checks
// need the state the earlier ones leave in the shared singletons.
class tst_startup : public QObject
{
    Q_OBJECT
private slots:
    void startAndQuit();
};

void tst_startup::startAndQuit()
{
    // Declared outside the inner scope, so that messages logged while the application object is
    // being destroyed can be checked after it is gone.
    QStringList lines;
    // Turns null by itself when the widget is destroyed, which is how the test sees that a window
    // has really been freed.
    QPointer<QWidget> window;
    // Starts at a value other than the expected 0, so an event loop that never ran cannot pass for
    // a clean exit.
    int rc = -1;
    {
        OrvelApp app;
        OrvelStartup::start(app);
        auto &facade = OrvelAppFacade::instance();

        // Eleven models serve fifteen controllers: live_message, live_voice, media and
        // material_video have none.
        QCOMPARE(facade.modelRegistrationOrder(),
                 QStringList({"orvel_login", "orvel_setting", "orvel_live_video", "orvel_device", "orvel_live_class",
                              "orvel_live_courseware", "orvel_live_chat", "orvel_stu_schedule", "orvel_tea_schedule",
                              "orvel_beauty", "orvel_sticker"}));
        const QStringList controllers{"orvel_live_message", "orvel_login", "orvel_setting", "orvel_live_video",
                                      "orvel_device", "orvel_live_class", "orvel_live_courseware", "orvel_live_chat",
                                      "orvel_live_voice", "orvel_stu_schedule", "orvel_tea_schedule", "orvel_beauty",
                                      "orvel_sticker", "orvel_media", "orvel_material_video"};
        QCOMPARE(facade.controllerRegistrationOrder(), controllers);
        QCOMPARE(facade.modelCount(), 11);
        QCOMPARE(facade.controllerCount(), 15);

        auto *messenger = dynamic_cast<OrvelLiveMessageController *>(facade.getController(OrvelViewIds::LIVE_MESSAGE));
        // All 15 controllers are enrolled, the messenger itself included, which relies on it being
        // registered before the others.
        QCOMPARE(messenger->messageHandlers().size(), 15);
        // After start-up the watchdog is already running, every 3 seconds, while the heartbeat is
        // idle.
        QVERIFY(messenger->watchdogTimer()->isActive());
        QCOMPARE(messenger->watchdogTimer()->interval(), 3000);
        QVERIFY(!messenger->heartbeatTimer()->isActive());
        auto *cls = dynamic_cast<OrvelLiveClassController *>(facade.getController(OrvelViewIds::LIVE_CLASS));
        QVERIFY(cls->checkTimer()->isActive());
        QCOMPARE(cls->checkTimer()->interval(), 5000);

        QCOMPARE(int(OvLiveEngineManager::instance().getCurEngineType()), 2);
        QVERIFY(OvLiveEngineManager::instance().getLiveEngine());

        // The sign-in window is the first window, with automatic sign-in allowed.
        window = app.viewManager()->currentWindow();
        QVERIFY(qobject_cast<OrvelLoginWidget *>(window));
        QCOMPARE(app.viewManager()->currentViewName(), QStringLiteral("orvel_login"));
        QVERIFY(window->isVisible());

        // The run's log file takes messages until the quit event.
        const QString runDir = OrvelLogger::instance().getLogDir();
        QVERIFY(!runDir.isEmpty());
        qInfo("start-up test: before the quit");

        // Log-out brings a new sign-in window; the old one goes on the next pass of the loop.
        OrvelEvents::dispatch(OrvelEvents::APP_LOGOUT_EVENT, OrvelViewIds::LOGIN);
        // The new window is current as soon as the dispatch returns, while the old one may take
        // until the event loop runs; the wait below turns the loop until it is gone.
        QPointer<QWidget> second = app.viewManager()->currentWindow();
        QVERIFY(second && second != window);
        QTRY_VERIFY(!window);
        // From here on the pointer follows the new window, so the check after the quit is about
        // the one still open.
        window = second;

        // Queued so that it fires inside exec(). Sent directly, the quit would come before there
        // is a loop to end.
        QTimer::singleShot(0, [] { OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT); });
        rc = qApp->exec();
        // The quit event shut the logger down: later messages stay out of the run's files.
        QVERIFY(OrvelLogger::instance().getLogDir().isEmpty());
        qInfo("start-up test: after the quit");
        // The stored directory already ends with a separator, so the file name is simply appended.
        QFile actionLog(runDir + "action.log");
        QVERIFY2(actionLog.open(QIODevice::ReadOnly), qPrintable(actionLog.fileName()));
        const QByteArray logged = actionLog.readAll();
        QVERIFY(logged.contains("start-up test: before the quit"));
        QVERIFY(!logged.contains("start-up test: after the quit"));
        QVERIFY(!app.viewManager()->currentWindow());
        // Delivers any deleteLater() still pending, so the next check does not depend on another
        // turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        // Collecting starts just before the application object goes out of scope, so the first
        // line caught is the first message of its teardown.
        g_lines = &lines;
        qInstallMessageHandler(collect);
    }
    // Null brings back Qt's default handler. Both are reset before the checks, since a failed one
    // returns and lines is a local list.
    qInstallMessageHandler(nullptr);
    g_lines = nullptr;

    QCOMPARE(rc, 0);
    // View manager first (its handlers are gone), then the registry, then the engine.
    QCOMPARE(NxEventDispatcher::instance().handleCount(OrvelEvents::APP_QUIT_EVENT), 0);
    QCOMPARE(NxEventDispatcher::instance().handleCount(OrvelEvents::CHANGE_VIEW_EVENT), 0);
    QVERIFY(!lines.isEmpty());
    // Nothing may be logged ahead of this line, so the teardown of the view manager has to be
    // silent.
    QCOMPARE(lines.first(), QStringLiteral("destroy controllers !"));
    QStringList deleted;
    for (const QString &l : lines)
        if (l.endsWith(QLatin1String(" deleted")))
            deleted << l;
    // One such line for each controller; the 11 models add none. The first and last names show
    // identifier order, as live_message was registered first.
    QCOMPARE(deleted.size(), 15);
    QCOMPARE(deleted.first(), QStringLiteral("\"orvel_beauty\" deleted"));
    QCOMPARE(deleted.last(), QStringLiteral("\"orvel_tea_schedule\" deleted"));
    // The facade is a singleton and outlives the application object, so its emptiness can still be
    // checked here.
    QCOMPARE(OrvelAppFacade::instance().controllerCount(), 0);
    QCOMPARE(OrvelAppFacade::instance().modelCount(), 0);
    QVERIFY(!OvLiveEngineManager::instance().getLiveEngine());
    // Nothing left listening for the live-class events either.
    QCOMPARE(NxEventDispatcher::instance().handleCount(OrvelEvents::JOIN_CLASS), 0);
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
