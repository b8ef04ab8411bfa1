// The facade's registry and visiting order, the controller/model/view bases.
#include "app/OrvelAppFacade.h"
#include "controller/OrvelController.h"
#include "controller/OrvelLiveMessageController.h"
#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

#include <QtTest>

namespace {

// Trace shared by the probes below. Tests compare slices of it by position, so a test that looks
// at several calls clears it between them.
QStringList g_calls;

// Stands in for a real controller under that controller's identifier. Each override appends its
// own prefix and the name, so one list shows both which call came and in what order the
// controllers were reached.
class ProbeController : public OrvelController
{
public:
    explicit ProbeController(const QString &name) : OrvelController(name) {}
    // The base part is still alive while this destructor runs, so the name can be read. The "~"
    // entry marks the moment the object is freed, apart from its earlier "disponse:" entry.
    ~ProbeController() override { g_calls << "~" + getName(); }
    void onInvalidated() override { g_calls << "invalidated:" + getName(); }
    void disponse() override { g_calls << "disponse:" + getName(); }
    void connectLiveEngine() override { g_calls << "connect:" + getName(); }
    void disconnectLiveEngine() override { g_calls << "disconnect:" + getName(); }
};

// Model counterpart of the controller probe. The "m-" and "~m:" prefixes keep models apart from
// controllers that carry the same identifier, such as orvel_login.
class ProbeModel : public OrvelModel
{
public:
    explicit ProbeModel(const QString &name) : OrvelModel(name) {}
    ~ProbeModel() override { g_calls << "~m:" + getName(); }
    void disponse() override { g_calls << "m-disponse:" + getName(); }
};

class ProbeView : public OrvelView
{
public:
    explicit ProbeView(const QString &name) : OrvelView(name)
    {
        // The lookup gives null when no controller is registered under the view's name, and the
        // view then stays unbound. Otherwise the controller learns of the view as soon as it is
        // built.
        if (IOrvelCtroller *c = getController())
            c->setupView(this);
    }
};

// Registration order, deliberately not alphabetical, so a test can tell it from the sorted
// visiting order. The first entry is the real message controller, which is why init() registers
// probes only for mid(1).
const QStringList kControllers{"orvel_live_message", "orvel_login", "orvel_setting", "orvel_live_video",
                               "orvel_device", "orvel_live_class", "orvel_live_courseware", "orvel_live_chat",
                               "orvel_live_voice", "orvel_stu_schedule", "orvel_tea_schedule", "orvel_beauty",
                               "orvel_sticker", "orvel_media", "orvel_material_video"};

} // namespace

class tst_appfacade : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void visitsInIdentifierOrderControllersFirst();
    void messageControllerEnrolsItselfAndLaterOnes();
    void lookupsNeverAddEntries();
    void destroyFreesEverythingInOrder();
    void viewBindingAndRelease();
    void defaultControllerBehaviour();
};

void tst_appfacade::init()
{
    g_calls.clear();
    auto &f = OrvelAppFacade::instance();
    // Models go in as login, beauty, live_chat; sorted visiting must turn that into beauty,
    // live_chat, login.
    f.registerModel(new ProbeModel(OrvelViewIds::LOGIN));
    f.registerModel(new ProbeModel(OrvelViewIds::BEAUTY));
    f.registerModel(new ProbeModel(OrvelViewIds::LIVE_CHAT));
    // The message controller is the real class and must come first: the enrolment test expects it
    // at the head of its own handler list, with the 14 probes after it.
    f.registerController(new OrvelLiveMessageController());
    for (const QString &name : kControllers.mid(1))
        f.registerController(new ProbeController(name));
    // Drops whatever was recorded during registration, so each test starts from an empty trace.
    g_calls.clear();
}

void tst_appfacade::cleanup()
{
    // The facade is one instance shared by the tests, so it is emptied after each of them. Two
    // tests have already destroyed it by then, so a second destroy() on an empty registry has to
    // work.
    OrvelAppFacade::instance().destroy();
}

void tst_appfacade::visitsInIdentifierOrderControllersFirst()
{
    auto &f = OrvelAppFacade::instance();
    QCOMPARE(f.controllerCount(), 15);
    f.invalidated();
    QStringList expected;
    // The real message controller writes nothing to the trace, so it is left out and 14 entries
    // remain. The names come from the facade itself; the courseware check below is what tells
    // sorted order from registration order, where live_video comes first.
    for (const QString &n : f.controllerNames())
        if (n != "orvel_live_message")
            expected << "invalidated:" + n;
    QCOMPARE(g_calls, expected);
    // Courseware sorts before the live-message and live-video controllers.
    QVERIFY(g_calls.indexOf("invalidated:orvel_live_courseware") < g_calls.indexOf("invalidated:orvel_live_video"));

    g_calls.clear();
    f.disponse();
    QCOMPARE(g_calls.first(), QStringLiteral("disponse:orvel_beauty"));
    // A regular expression passed to indexOf() or lastIndexOf() of a string list must match the
    // whole entry, so "disponse:.*" does not pick up the "m-disponse:" lines.
    const int lastController = g_calls.lastIndexOf(QRegularExpression("disponse:.*"));
    const int firstModel = g_calls.indexOf(QRegularExpression("m-disponse:.*"));
    QVERIFY(lastController < firstModel);
    // The slice runs to the end of the trace, so it also proves that no controller is visited
    // after the first model.
    QCOMPARE(g_calls.mid(firstModel), QStringList({"m-disponse:orvel_beauty", "m-disponse:orvel_live_chat", "m-disponse:orvel_login"}));

    g_calls.clear();
    f.disconnectLiveEngine();
    f.connectLiveEngine();
    // Both passes share one trace: its first entry belongs to the disconnect pass and its last to
    // the connect pass, which shows the lowest and the highest identifier in turn.
    QCOMPARE(g_calls.first(), QStringLiteral("disconnect:orvel_beauty"));
    QCOMPARE(g_calls.last(), QStringLiteral("connect:orvel_tea_schedule"));
}

void tst_appfacade::messageControllerEnrolsItselfAndLaterOnes()
{
    auto *messenger = dynamic_cast<OrvelLiveMessageController *>(
        OrvelAppFacade::instance().getController(OrvelViewIds::LIVE_MESSAGE));
    QVERIFY(messenger);
    const auto &handlers = messenger->messageHandlers();
    QCOMPARE(handlers.size(), 15);
    // The controller enrols itself, and must do so once: a second entry would hand it each message
    // twice.
    QCOMPARE(handlers.count(static_cast<IOrvelMessageHandle *>(messenger)), 1);
    // The list holds the message-handler interface, a different base of the same object, so a
    // dynamic_cast crosses over to the controller interface before the pointers are compared.
    QCOMPARE(dynamic_cast<IOrvelCtroller *>(handlers.first()), static_cast<IOrvelCtroller *>(messenger));
    QStringList order;
    for (IOrvelMessageHandle *h : handlers)
        order << dynamic_cast<IOrvelCtroller *>(h)->getName();
    // Handlers keep registration order, unlike the facade's own visits, which go by identifier.
    QCOMPARE(order, kControllers);
}

void tst_appfacade::lookupsNeverAddEntries()
{
    auto &f = OrvelAppFacade::instance();
    // ADMIN_SCHEDULE has no controller here, and MEDIA has a controller but no model. The counts
    // afterwards show that a failed lookup left no null entry behind.
    QVERIFY(!f.getController(OrvelViewIds::ADMIN_SCHEDULE));
    QVERIFY(!f.getModel(OrvelViewIds::MEDIA));
    QCOMPARE(f.controllerCount(), 15);
    QCOMPARE(f.modelCount(), 3);
    // A controller's own model comes from the facade; one without a model gets null.
    QVERIFY(f.getController(OrvelViewIds::LOGIN)->getModel() == f.getModel(OrvelViewIds::LOGIN));
    QVERIFY(!f.getController(OrvelViewIds::MEDIA)->getModel());
}

void tst_appfacade::destroyFreesEverythingInOrder()
{
    auto &f = OrvelAppFacade::instance();
    QStringList infoLines;
    // The message handler is a plain function pointer, so the lambda cannot capture infoLines; a
    // static pointer gives it a way to the list.
    static QStringList *sink = nullptr;
    sink = &infoLines;
    auto old = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &msg) {
        if (t == QtInfoMsg)
            sink->append(msg);
    });
    f.destroy();
    // Put back before the first check, because a failed check returns at once and would leave the
    // handler writing to a list that no longer exists.
    qInstallMessageHandler(old);

    QCOMPARE(infoLines.first(), QStringLiteral("destroy controllers !"));
    QVERIFY(infoLines.contains(QStringLiteral("\"orvel_login\" deleted")));
    // Per object: disponse, then freed; every controller before the first model.
    QCOMPARE(g_calls.mid(0, 2), QStringList({"disponse:orvel_beauty", "~orvel_beauty"}));
    // Only freed controllers match "~orvel_", since freed models are recorded as "~m:". The last
    // of them must come before the first model is touched.
    QVERIFY(g_calls.lastIndexOf(QRegularExpression("~orvel_.*")) < g_calls.indexOf("m-disponse:orvel_beauty"));
    QCOMPARE(g_calls.mid(g_calls.size() - 2), QStringList({"m-disponse:orvel_login", "~m:orvel_login"}));
    QCOMPARE(f.controllerCount(), 0);
    QVERIFY(!f.getModel(OrvelViewIds::LOGIN));
}

void tst_appfacade::viewBindingAndRelease()
{
    auto *login = dynamic_cast<OrvelController *>(OrvelAppFacade::instance().getController(OrvelViewIds::LOGIN));
    QVERIFY(login);
    login->releaseView(); // never had a view: nothing fails
    QVERIFY(!login->boundView());
    {
        ProbeView first(QStringLiteral("orvel_login"));
        QCOMPARE(login->boundView(), static_cast<IOrvelView *>(&first));
        {
            ProbeView second(QStringLiteral("orvel_login"));
            // The newest view wins: building the second one replaces the first, though the first
            // still exists.
            QCOMPARE(login->boundView(), static_cast<IOrvelView *>(&second));
        }
        // When the bound view goes, the controller is left with none; it does not fall back to the
        // first view, which is still alive.
        QVERIFY(!login->boundView());
    }
    QVERIFY(!login->boundView());
    {
        // An older view that goes while a newer one is bound must not unbind the newer one.
        auto *older = new ProbeView(QStringLiteral("orvel_login"));
        ProbeView newer(QStringLiteral("orvel_login"));
        QCOMPARE(login->boundView(), static_cast<IOrvelView *>(&newer));
        delete older;
        QCOMPARE(login->boundView(), static_cast<IOrvelView *>(&newer));
        ProbeView unbound(QStringLiteral("orvel_admin_schedule")); // no controller: nothing to bind
        QVERIFY(!unbound.getController());
    }
    QVERIFY(!login->boundView());

    // A view that outlives the registry finds no controller and touches nothing freed.
    auto *late = new ProbeView(OrvelViewIds::SETTING);
    OrvelAppFacade::instance().destroy();
    delete late;
}

void tst_appfacade::defaultControllerBehaviour()
{
    // The probe overrides neither isHandleMessage() nor sendMessage(), so this reaches the
    // defaults of the base class.
    IOrvelCtroller *media = OrvelAppFacade::instance().getController(OrvelViewIds::MEDIA);
    for (int type : {0, 103, 104, 631, 682, 801})
        QVERIFY(!media->isHandleMessage(type));
    // Out of class the message goes nowhere and no id comes back.
    QTest::ignoreMessage(QtInfoMsg, "send message out of class !");
    // The expected message must appear for the test to pass, so this checks the logged refusal as
    // well as the empty id.
    QCOMPARE(media->sendMessage(103, {{"a", 1}}, QString()), QString());
}

QTEST_MAIN(tst_appfacade)
#include "tst_appfacade.moc"
