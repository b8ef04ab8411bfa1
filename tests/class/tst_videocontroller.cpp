// The video controller against the recording live engine, test tiles and views, and the stand-in
// service: which member each tile shows, one join per class, members entering and leaving, the
// tile buttons, received states and likes, network levels, pings and the reports to the log
// tracking service.
#include "ClassFixture.h"
#include "EventRecorder.h"

#include "controller/OrvelLiveVideoController.h"
#include "model/OrvelLikeEffectInfo.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelLiveVideoModel.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelMessageType.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"
#include "view/class/normal/video/OrvelLiveVideoView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

using namespace OrvelMessageType;

namespace {

// A render target that draws nothing: frames are dropped, because the tests check which view the
// engine was given, through its recorded calls, and never look at pixels.
class TestRender : public QWidget, public IOvLiveVideoView
{
public:
    explicit TestRender(QWidget *parent)
        : QWidget(parent)
    {
    }
    void renderFrame(const QImage &) override { }
    void clearFrame() override { }
    QWidget *videoWidget() override { return this; }
};

// A tile that keeps what it is told: the last record, the number of updates and each level in
// order. Tests compare this record instead of the session's, so a change counts as shown only when
// the controller has passed it on through updateUserInfo.
class TestTile : public QWidget, public OrvelLiveVideoItem
{
public:
    explicit TestTile(QWidget *parent)
        : QWidget(parent)
        , render(new TestRender(this))
    {
        // The size is fixed because the like test relies on it: the middle of a 280 x 180 tile is
        // at (140, 90), and that is where the effect is expected.
        resize(280, 180);
    }
    // Levels are appended, so an empty list means that no level has reached this tile, which
    // deviceNews prints as "-".
    void setAudioLevel(int level) override { levels << level; }
    void updateUserInfo(const OrvelUserInfo &user) override
    {
        info = user;
        ++updates;
    }
    OrvelUserInfo userInfo() const override { return info; }
    IOvLiveVideoView *renderView() override { return render; }
    OrvelLiveVideoSignals *videoSignals() override { return &signalObject; }

    // A child widget of the tile, deleted with it through Qt's parent ownership.
    TestRender *render;
    OrvelLiveVideoSignals signalObject;
    OrvelUserInfo info;
    int updates = 0;
    QList<int> levels;
};

// Two tiles in one parent widget, which owns them. Building the view does not touch the
// controller; attach does, so a test can still add members or set flags between setUp and attach
// and have them count in the first layout.
class TestView : public QWidget, public OrvelLiveVideoView
{
public:
    TestView()
        : first(new TestTile(this))
        , second(new TestTile(this))
    {
        // The first tile covers y 0 to 179, so at y 200 the second does not overlap it and has a
        // different corner on the screen. A like effect placed over the wrong tile would therefore
        // be noticed.
        second->move(0, 200);
    }
    OrvelLiveVideoItem *getVideoItem(bool secondTile) override
    {
        return secondTile ? static_cast<OrvelLiveVideoItem *>(second) : first;
    }
    void attach() override
    {
        // The controller is given the view before the invalidation, so that the refresh already
        // has tiles to work on.
        getController()->setupView(this);
        getController()->onInvalidated();
    }
    void detach() override { getController()->releaseView(); }

    TestTile *first;
    TestTile *second;
};

// The role comes from addUser, not from the id: 9101 is added with role 0, 30001 and 30002 with
// role 1, 1 and 2 with role 2. All are numeric because the engine binds remote video by number;
// the tests for other ids use "t-x" and "abc".
const QString kTeacher = QStringLiteral("9101");
const QString kStudent = QStringLiteral("30001");
const QString kStudent2 = QStringLiteral("30002");
const QString kObserver = QStringLiteral("1");
// The own record when a test runs as observer, so that kObserver can stay the other observer whose
// place on the tile is checked.
const QString kObserver2 = QStringLiteral("2");
const QString kTrack = QStringLiteral("/logstores/tarvo-platform-log/track");

// JSON text with sorted keys, so an expected string does not depend on the order in which the
// controller filled the map: uid put in before classid still reads {"classid":"c1","uid":"30001"}.
QString compact(const QVariantMap &data)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
}

// Text of one recorded engine argument. A view pointer becomes "view" or "null", since its address
// differs from run to run and only bound or unbound matters. A type without a text form comes out
// empty, which is why the join parameters are read from the recorded call itself.
QString argText(const QVariant &v)
{
    if (v.userType() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.canConvert<IOvLiveVideoView *>() && v.userType() == qMetaTypeId<IOvLiveVideoView *>())
        return v.value<IOvLiveVideoView *>() ? QStringLiteral("view") : QStringLiteral("null");
    return v.toString();
}

} // namespace

// The service is started once for all tests, while session, controller and view are made anew for
// each. The tests call setUp themselves, because the own role and the teacher's presence differ
// from row to row, then attach the view, feed in a message, engine callback or button signal, and
// compare tiles, sent messages, engine calls and requests.
class tst_videocontroller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tileChoice_data();
    void tileChoice();
    void observerTimerActsOnlyAfterTheLastArming();
    void joinsOncePerClass();
    void nonNumericMemberGetsNoVideo();
    void memberEntry_data();
    void memberEntry();
    void memberLeave_data();
    void memberLeave();
    void tileButtons_data();
    void tileButtons();
    void receivedDeviceState_data();
    void receivedDeviceState();
    void deviceNews_data();
    void deviceNews();
    void receivedLikesReportOneAtATime();
    void likesIgnored_data();
    void likesIgnored();
    void sentLike();
    void leaveNotice_data();
    void leaveNotice();
    void qualityToLevel_data();
    void qualityToLevel();
    void pingsFollowThe25SecondRule();
    void pingResult_data();
    void pingResult();
    void errorReportAndResend();
    void failedReportListIsCapped();

private:
    // Builds the session (class c1, teacher, student, own record of the role) and the controller.
    void setUp(int ownRole, bool teacherIn = false);
    // Returns the session's record, so that a caller can set flags such as inChannel on it after
    // adding the member.
    OrvelUserInfo *addUser(const QString &uid, int role, const QString &name, bool self = false);
    // Runs the pending events. Callbacks given to the recording engine's post() must be followed
    // by this before their effect is checked.
    void deliver() { QCoreApplication::processEvents(); }
    QStringList sent(bool skipTypes103 = false) const;
    QStringList engineActions(const QStringList &names) const;
    QVector<StandInService::Request> tracks() { return fixture.standin.requestsTo(kTrack); }

    ClassFixture fixture;
    // Set by setUp, which registers it with the facade, and cleared by cleanup; the tests never
    // delete it themselves.
    OrvelLiveVideoController *controller = nullptr;
    std::unique_ptr<TestView> view;
    // Paths the controller wanted to play. The test player only writes them down, so nothing is
    // heard.
    QStringList sounds;
    // The controller's time in milliseconds, moved by hand. It only feeds the controller's own
    // comparisons of times; real Qt timers do not follow it.
    qint64 clock = 0;
};

void tst_videocontroller::initTestCase()
{
    QString error;
    QVERIFY2(fixture.startService(&error), qPrintable(error));
    QVERIFY(fixture.signIn(1));
    // The own record is taken out again after the sign-in, because setUp adds one with the role
    // that the test asks for.
    OrvelSessionData::instance().removeSelfUser();
}

void tst_videocontroller::init()
{
    sounds.clear();
    // A fixed start makes times in reports predictable: errorReportAndResend expects these
    // milliseconds as the seconds "1700000000".
    clock = 1700000000000;
    // The delay is a static, so it is set again before each test, or the 0 of tileChoice would
    // stay for the tests after it. At a minute the real timer does not get in the way, and a test
    // that needs its action calls slot_setAdminView directly.
    OrvelLiveVideoController::adminViewDelayMs = 60000;
    OrvelLiveVideoController::setSoundPlayerForTesting([this](const QString &path) { sounds << path; });
}

// Teacher and student are in every session, and the own role only decides which record is marked
// as self. Role 2 adds a third record: setUp(2) gives 9101, 30001 and the own "2". The view is
// built but not attached.
void tst_videocontroller::setUp(int ownRole, bool teacherIn)
{
    // The recording factory is installed before an engine type is chosen and before the controller
    // exists, so that the controller works with the engine that OvRecordingLiveEngine::current()
    // returns.
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("c1"));
    session.setInClass(true);
    session.setClassMode(0);
    // The second value is the media key; joinsOncePerClass expects "mk2" in the join parameters.
    session.setTencentKeys({QStringLiteral("tok"), QStringLiteral("mk2")});
    OrvelClassMaterial material;
    // This id comes back as "mtlid" in the 301 message that memberEntry expects.
    material.mid = QStringLiteral("m1");
    session.setClassMaterial(QStringLiteral("c1"), material);
    // With teacherIn the teacher counts as being in the channel from the start, without any engine
    // callback. Many rows depend on this flag: the choice of tile, the sounds for observers and
    // the network levels.
    addUser(kTeacher, 0, QStringLiteral("Alma Reyes"), ownRole == 0)->inChannel = teacherIn;
    addUser(kStudent, 1, QStringLiteral("Lily Chen"), ownRole == 1);
    if (ownRole == 2)
        addUser(kObserver2, 2, QStringLiteral("Watcher"), true);

    OrvelAppFacade &facade = OrvelAppFacade::instance();
    // Takes the messenger's place, so that messages are recorded for sent() instead of going out.
    fixture.messenger = new RecordingMessenger(&fixture.log);
    facade.registerController(fixture.messenger);
    facade.registerModel(new OrvelLiveVideoModel(OrvelViewIds::LIVE_VIDEO));
    facade.registerModel(new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE));
    controller = new OrvelLiveVideoController();
    facade.registerController(controller);
    // The lambda reads the member each time it is called, so a later "clock +=" is seen at once.
    controller->setClockForTesting([this] { return clock; });
    // Pings stay on this machine, so the tests need no outside network.
    controller->setPingHostForTesting(QStringLiteral("127.0.0.1"));
    view = std::make_unique<TestView>();
}

OrvelUserInfo *tst_videocontroller::addUser(const QString &uid, int role, const QString &name, bool self)
{
    OrvelUserInfo user;
    user.uid = uid;
    user.role = role;
    user.nickname = name;
    user.isSelf = self;
    OrvelSessionData::instance().addUser(user);
    // The record is looked up again because the local one above ends with this method; changes
    // must go to the one the session holds.
    return OrvelSessionData::instance().getUser(uid);
}

// Takes a test down in the order its parts depend on each other: first the view, then everything
// still running for the controller, then the pointer and the session behind it.
void tst_videocontroller::cleanup()
{
    view.reset();
    // A like report held by a "hang" fault would not finish by itself, and the wait for pending
    // requests below would use up its ten seconds.
    fixture.standin.releaseHangs();
    if (controller) {
        // The ping runs in a thread of its own, and a QThread must not be destroyed while it is
        // running.
        controller->getPingThread()->wait(10000);
        // Let requests still on their way finish before their receivers go.
        QTRY_VERIFY_WITH_TIMEOUT(controller->logRequestsInFlight() == 0 && !controller->isLikeRequestPending(), 10000);
    }
    controller = nullptr;
    fixture.tearDown();
    // The static player holds a lambda that captures this test object, so it is replaced when the
    // test ends.
    OrvelLiveVideoController::setSoundPlayerForTesting({});
}

// The sent messages as text, in the order of sending, so comparing the lists checks the order too.
// An entry reads like 402 {"classid":"c1","enabled":0,"type":8,"uid":"30001"}.
QStringList tst_videocontroller::sent(bool skip103) const
{
    QStringList list;
    for (const SentMessage &m : fixture.messenger->sent) {
        // An own announcement is listed by its number alone: the tests check that it was sent and
        // at which place, not what it carries.
        if (m.type == IM_USER_ENTER)
            list << (skip103 ? QString() : QStringLiteral("103"));
        else
            list << QStringLiteral("%1 %2").arg(m.type).arg(compact(m.data));
    }
    list.removeAll(QString());
    return list;
}

// The recorded calls with one of these names, in the order they were made and not in the order of
// the names. Each reads as name, colon and arguments, for example "setupRemoteVideo:null,9101"
// when the teacher's video is unbound.
QStringList tst_videocontroller::engineActions(const QStringList &names) const
{
    QStringList list;
    for (const OvRecordedCall &call : OvRecordingLiveEngine::current()->calls()) {
        if (!names.contains(call.name))
            continue;
        QStringList args;
        for (const QVariant &a : call.args)
            args << argText(a);
        list << call.name + QLatin1Char(':') + args.join(QLatin1Char(','));
    }
    return list;
}

// ---- tiles ----------------------------------------------------------------------------------

void tst_videocontroller::tileChoice_data()
{
    QTest::addColumn<int>("ownRole");
    QTest::addColumn<bool>("teacherIn");
    QTest::addColumn<QString>("observerIn"); // observer "1" added: "in" / "out" / "" none
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("afterTimer"); // first tile once the observer's timer acted

    QTest::newRow("teacher in channel") << 1 << true << "in" << kTeacher << kTeacher;
    // Seen by a student, an observer in the channel takes the first tile at once while the teacher
    // is away; no timer is needed.
    QTest::newRow("teacher away, observer in") << 1 << false << "in" << kObserver << kObserver;
    QTest::newRow("teacher away, no observer") << 1 << false << "" << kTeacher << kTeacher;
    // An observer who is known but not in the channel does not replace the teacher, even if the
    // teacher is away too.
    QTest::newRow("teacher away, observer away") << 1 << false << "out" << kTeacher << kTeacher;
    // The only row in which the two expected values differ: for an own observer the teacher is
    // shown first, and the other observer takes the tile when the timer acts.
    QTest::newRow("own observer not yet joined: teacher, then observer") << 2 << false << "in" << kTeacher << kObserver;
    QTest::newRow("own observer, teacher in channel") << 2 << true << "in" << kTeacher << kTeacher;
}

void tst_videocontroller::tileChoice()
{
    QFETCH(int, ownRole);
    QFETCH(bool, teacherIn);
    QFETCH(QString, observerIn);
    QFETCH(QString, first);
    QFETCH(QString, afterTimer);
    // Set before setUp and attach, so that the timer armed there is due as soon as events run. The
    // controller's clock still stands, which keeps the two conditions apart.
    OrvelLiveVideoController::adminViewDelayMs = 0;
    setUp(ownRole, teacherIn);
    // "out" adds the observer with inChannel false, while an empty string adds none, so absent and
    // unknown are tested separately.
    if (!observerIn.isEmpty())
        addUser(kObserver, 2, QStringLiteral("Obs"))->inChannel = observerIn == QLatin1String("in");
    view->attach();

    QCOMPARE(view->first->info.uid, first);
    QCOMPARE(view->second->info.uid, kStudent);
    QCOMPARE(controller->videoItemOf(first), view->first);
    QCOMPARE(controller->videoItemOf(kStudent), view->second);
    // The engine draws each member into its tile: own video locally, others by numeric id.
    const QStringList binds = engineActions({"setupLocalVideo", "setupRemoteVideo"});
    QVERIFY2(binds.contains(QStringLiteral("setupRemoteVideo:view,%1").arg(first)), qPrintable(binds.join(' ')));
    // Local video is bound only when the own record is the student, who has the second tile. An
    // own observer has no tile, so no row with role 2 may show this call.
    QCOMPARE(binds.contains(QStringLiteral("setupLocalVideo:view")), ownRole == 1);

    // The clock moves before QTRY_COMPARE runs the event loop. A timer that acted with the clock
    // unmoved would be within the minimum delay and would change nothing.
    clock += OrvelLiveVideoController::kAdminViewMinDelayMs;
    QTRY_COMPARE(view->first->info.uid, afterTimer);
}

// The slot is called by hand at chosen clock times. Its first call comes 2500 ms after the first
// arming but only 1500 ms after the second, and must do nothing; the next comes 2000 ms after the
// second and changes the tile. Measuring from the first arming would fail here.
void tst_videocontroller::observerTimerActsOnlyAfterTheLastArming()
{
    setUp(2);
    addUser(kObserver, 2, QStringLiteral("Obs"))->inChannel = true;
    view->attach(); // armed at t; the own join follows
    // An engine switch a second later: the own join is due again, so the choice is armed again.
    clock += 1000;
    // The three steps of an engine switch, in this order: disconnecting clears the own channel
    // flag, and the event then makes the controller join on the connected engine.
    controller->disconnectLiveEngine();
    controller->connectLiveEngine();
    OrvelEvents::dispatch(OrvelEvents::SWITCH_ENGINE); // armed again at t + 1000
    QCOMPARE(view->first->info.uid, kTeacher);

    clock += 1500; // the first timer: 1500 ms after the last arming
    controller->slot_setAdminView();
    QCOMPARE(view->first->info.uid, kTeacher);

    clock += 500; // the second timer: 2000 ms after it
    controller->slot_setAdminView();
    QCOMPARE(view->first->info.uid, kObserver);
}

void tst_videocontroller::joinsOncePerClass()
{
    setUp(1);
    view->attach();
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    QCOMPARE(engineActions({"muteLocalVideo", "muteLocalAudio", "joinChannel", "startLocalStream"}).size(), 4);
    // Checks the order as well as the names: both mute states are set before the join, and the
    // local stream starts after it. The pattern also matches muteRemoteVideo, so the exact list
    // shows that no remote video was muted on entry.
    QCOMPARE(engine->actionNames().filter(QRegularExpression("^(mute|join|start)")),
             QStringList({"muteLocalVideo", "muteLocalAudio", "joinChannel", "startLocalStream"}));
    const OvLiveJoinParams params = engine->callsNamed("joinChannel").first().args.first().value<OvLiveJoinParams>();
    QCOMPARE(params.userId, kStudent);
    QCOMPARE(params.channelId, QStringLiteral("c1"));
    QCOMPARE(params.tencentMediaKey, QStringLiteral("mk2"));
    // The own flag is already set when attach returns; no events have been run since.
    QVERIFY(OrvelSessionData::instance().getSelfUser()->inChannel);

    // A second invalidation in the same class must not join again.
    controller->onInvalidated();
    QCOMPARE(engine->callsNamed("joinChannel").size(), 1);

    // An engine switch drops the connection (and the own channel flag): the next entry joins again.
    controller->disconnectLiveEngine();
    QVERIFY(!OrvelSessionData::instance().getSelfUser()->inChannel);
    // Disconnecting also unbinds the teacher's video, by passing a null view for the same id.
    QVERIFY(engineActions({"setupRemoteVideo"}).contains(QStringLiteral("setupRemoteVideo:null,%1").arg(kTeacher)));
    controller->connectLiveEngine();
    OrvelEvents::dispatch(OrvelEvents::SWITCH_ENGINE);
    QCOMPARE(engine->callsNamed("joinChannel").size(), 2);
}

void tst_videocontroller::nonNumericMemberGetsNoVideo()
{
    setUp(1);
    // Removes the teacher from setUp, so that "t-x" is the only member with role 0 and gets the
    // first tile.
    OrvelSessionData::instance().removeOtherUsers();
    addUser(QStringLiteral("t-x"), 0, QStringLiteral("Odd"))->inChannel = true;
    view->attach();
    // Every such id would become uid 0 and share one picture: the tile shows the member, no video.
    QCOMPARE(view->first->info.uid, QStringLiteral("t-x"));
    QCOMPARE(engineActions({"setupRemoteVideo", "muteRemoteVideo"}), QStringList());
    // The button and the release on detach are two more ways to the engine; both must leave this
    // member out, while the own video is still bound and released.
    emit view->first->videoSignals()->onCameraMuteChanged(QStringLiteral("t-x"), true);
    view->detach();
    QCOMPARE(engineActions({"setupRemoteVideo", "muteRemoteVideo"}), QStringList());
    QCOMPARE(engineActions({"setupLocalVideo"}), QStringList({"setupLocalVideo:view", "setupLocalVideo:null"}));
}

// ---- members --------------------------------------------------------------------------------

void tst_videocontroller::memberEntry_data()
{
    QTest::addColumn<int>("ownRole");
    QTest::addColumn<bool>("teacherIn");
    QTest::addColumn<QString>("via"); // "103" or "engine"
    QTest::addColumn<QString>("who");
    // Exact texts in order of sending, so an extra message or a changed order fails the row.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("sounds");

    // In a 402 message, enabled is the opposite of the muted flag, and type names the control: 8
    // for the microphone, 32 for hand control, 1 for drawing. A muted microphone is therefore sent
    // as enabled 0 with type 8.
    const QString resend8 = R"(402 {"classid":"c1","enabled":0,"type":8,"uid":"30001"})";
    const QString resend32 = R"(402 {"classid":"c1","enabled":0,"type":32,"uid":"30001"})";
    const QString mode = R"(410 {"classid":"c1","type":0})";
    const QString page = R"(301 {"classid":"c1","mtlid":"m1","prePage":0,"toPage":1})";
    const QString grant = R"(402 {"classid":"c1","enabled":1,"type":1,"uid":"30001"})";

    // The teacher's side brings a newcomer up to date: the student's two muted states, the class
    // mode and the current page. The states are the ones the test sets before attaching.
    QTest::newRow("teacher sees the student announce itself")
        << 0 << false << "103" << kStudent << QStringList{resend8, resend32, mode, page} << 0;
    // A join reported by the engine sends the same messages, then the own announcement, and also
    // plays the sound, which a 103 message does not.
    QTest::newRow("teacher sees the student join the engine")
        << 0 << false << "engine" << kStudent << QStringList{resend8, resend32, mode, page, "103"} << 1;
    QTest::newRow("student sees the teacher announce itself")
        << 1 << false << "103" << kTeacher << QStringList{grant} << 0;
    QTest::newRow("student sees the teacher join the engine")
        << 1 << false << "engine" << kTeacher << QStringList{grant, "103"} << 1;
    // An observer is sent the page only; there are no device states to repeat for it.
    QTest::newRow("teacher sees an unknown observer") << 0 << false << "103"
                                                      << "555" << QStringList{page} << 0;
    // Together with the next row this shows the rule for the sound: an observer is heard arriving
    // only while no teacher is in the channel.
    QTest::newRow("student: observer joins while the teacher teaches") << 1 << true << "engine"
                                                                       << "555" << QStringList{"103"} << 0;
    QTest::newRow("student: observer joins, no teacher") << 1 << false << "engine"
                                                         << "555" << QStringList{"103"} << 1;
    // The engine reports the own member with an empty id. In a 103 message, an empty sender means
    // that the message is dropped.
    QTest::newRow("own join as student") << 1 << false << "engine"
                                         << "" << QStringList{} << 0;
    QTest::newRow("own join as teacher") << 0 << false << "engine"
                                         << "" << QStringList{grant} << 0;
    QTest::newRow("103 without sender dropped") << 0 << false << "103"
                                                << "" << QStringList{} << 0;
}

void tst_videocontroller::memberEntry()
{
    QFETCH(int, ownRole);
    QFETCH(bool, teacherIn);
    QFETCH(QString, via);
    QFETCH(QString, who);
    QFETCH(QStringList, messages);
    QFETCH(int, sounds);
    setUp(ownRole, teacherIn);
    OrvelUserInfo *student = OrvelSessionData::instance().getStudentUser();
    // Set before attach, so that the teacher rows have two muted states to send again.
    student->micMuted = true;
    student->handControlMuted = true;
    view->attach();
    // Attaching may already send messages, and only those caused by the entry are compared.
    fixture.messenger->sent.clear();
    // Long enough to be cut to kMaxNameLength for an unknown member, and easy to tell from the
    // short names of setUp if it replaced one of them.
    const QString longName(100, QLatin1Char('n'));

    if (via == QLatin1String("103")) {
        // The envelope declares role 2 for every sender. Only the unknown "555" is entered with
        // it.
        controller->onRcvMessage(IM_USER_ENTER, {{"userInfo", QVariantMap{{"name", longName}}}},
                                 {{"userId", who}, {"userType", 2}});
    } else {
        OvRecordingLiveEngine::current()->post(&OvLiveObject::onLiveJoinSuccess, who);
        deliver();
    }
    QCOMPARE(sent(), messages);
    // The fetched column has the same name as the member and hides it, hence this->.
    QCOMPARE(this->sounds.size(), sounds);
    if (sounds)
        QVERIFY(this->sounds.first().endsWith(QLatin1String("/audioTest/io.wav")));
    const OrvelUserInfo *entered = who.isEmpty() ? nullptr : OrvelSessionData::instance().getUser(who);
    const bool engineJoin = via == QLatin1String("engine");
    if (who == QLatin1String("555")) {
        QVERIFY(entered);
        QCOMPARE(entered->role, 2);
        QVERIFY(entered->inClass);
        // An engine join brings only an id, so the new record has no name; a 103 message brings
        // one, and it is cut.
        QCOMPARE(entered->nickname.size(), engineJoin ? 0 : OrvelLiveVideoController::kMaxNameLength);
        QCOMPARE(entered->inChannel, engineJoin);
    } else if (entered) {
        // Only the engine's report puts a member in the channel. An announcement does not, so
        // after it the flag is true only for a teacher who was already there.
        QCOMPARE(entered->inChannel, engineJoin || (who == kTeacher && teacherIn));
        QCOMPARE(entered->joined, engineJoin);
        QVERIFY(entered->nickname.size() < 20); // a known name is kept
    }
}

void tst_videocontroller::memberLeave_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("teacherIn");
    QTest::addColumn<int>("sounds");
    // How many events switching the student's sticker off are expected: one when the student
    // leaves, none for other members.
    QTest::addColumn<int>("stickerOff");

    QTest::newRow("student leaves") << kStudent << true << 1 << 1;
    QTest::newRow("teacher leaves") << kTeacher << true << 1 << 0;
    // An observer leaving follows the same rule as one arriving: it is heard only while the
    // teacher is away.
    QTest::newRow("observer leaves while the teacher teaches") << kObserver << true << 0 << 0;
    QTest::newRow("observer leaves, teacher away") << kObserver << false << 1 << 0;
    QTest::newRow("own leave") << QString() << true << 0 << 0;
    QTest::newRow("unknown member") << QStringLiteral("999") << true << 0 << 0;
}

void tst_videocontroller::memberLeave()
{
    QFETCH(QString, who);
    QFETCH(bool, teacherIn);
    QFETCH(int, sounds);
    QFETCH(int, stickerOff);
    setUp(2, teacherIn); // the own record is observer "2"
    OrvelUserInfo *observer = addUser(kObserver, 2, QStringLiteral("Obs"));
    observer->inChannel = true;
    view->attach();
    OrvelUserInfo *student = OrvelSessionData::instance().getUser(kStudent);
    // The flags are raised first, so that the check below sees them being cleared and not merely
    // unset.
    student->inChannel = student->cameraMuted = student->micMuted = true;
    EventRecorder events(OrvelEvents::DISABLE_STUDENT_STICKER);

    OvRecordingLiveEngine::current()->post(&OvLiveObject::onLiveUserLeave, who);
    deliver();
    QCOMPARE(this->sounds.size(), sounds);
    QCOMPARE(events.count(), stickerOff);
    // An empty id means the own member, here observer "2". For "999" there is no record, and the
    // flag checks are skipped.
    const OrvelUserInfo *left = OrvelSessionData::instance().getUser(who.isEmpty() ? kObserver2 : who);
    if (left) {
        QVERIFY(!left->inChannel && !left->cameraMuted && !left->micMuted);
        // Leaving puts the network level at 3, the value qualityToLevel also expects for a very
        // bad line.
        QCOMPARE(left->networkLevel, 3);
    }
    if (who == kStudent) // its tile shows it
        QCOMPARE(view->second->info.networkLevel, 3);
}

// ---- tile buttons ---------------------------------------------------------------------------

void tst_videocontroller::tileButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QStringList>("engine");
    QTest::addColumn<QStringList>("messages");
    // Four digits, 1 for muted. A new record reads "0001", since hand control starts muted, so
    // "1001" means that only the camera has changed.
    QTest::addColumn<QString>("state"); // the member's flags afterwards: camera, mic, paint, hand

    const QString s = kStudent;
    // Camera buttons act on this program's engine only and send nothing: the own id goes to the
    // local call, any other to the remote call with its number.
    QTest::newRow("own camera off") << "camera" << kTeacher << true << QStringList{"muteLocalVideo:true"}
                                    << QStringList{} << "1001";
    QTest::newRow("student camera off") << "camera" << s << true << QStringList{"muteRemoteVideo:30001,true"}
                                        << QStringList{} << "1001";
    QTest::newRow("own microphone off") << "mic" << kTeacher << true << QStringList{"muteLocalAudio:true"}
                                        << QStringList{} << "0101";
    // A student's microphone is not muted in the own engine. The change goes out as a 402 message,
    // and the student's program applies it, as receivedDeviceState shows from the other side.
    QTest::newRow("student microphone off")
        << "mic" << s << true << QStringList{}
        << QStringList{R"(402 {"classid":"c1","enabled":0,"type":8,"uid":"30001"})"} << "0101";
    QTest::newRow("student drawing off") << "paint" << s << true << QStringList{}
                                         << QStringList{R"(402 {"classid":"c1","enabled":0,"type":1,"uid":"30001"})"}
                                         << "0011";
    QTest::newRow("own drawing on") << "paint" << kTeacher << false << QStringList{}
                                    << QStringList{R"(402 {"classid":"c1","enabled":1,"type":1,"uid":"9101"})"}
                                    << "0001";
    QTest::newRow("student hand control on")
        << "hand" << s << false << QStringList{}
        << QStringList{R"(402 {"classid":"c1","enabled":1,"type":32,"uid":"30001"})"} << "0000";
    // The 413 message carries only whether the video is cut, without a member id, and no flag of
    // the record changes.
    QTest::newRow("student video cut") << "cut" << s << true << QStringList{}
                                       << QStringList{R"(413 {"classid":"c1","isZoomIn":1})"} << "0001";
    QTest::newRow("video cut back") << "cut" << s << false << QStringList{}
                                    << QStringList{R"(413 {"classid":"c1","isZoomIn":0})"} << "0001";
    QTest::newRow("unknown member") << "camera"
                                    << "777" << true << QStringList{} << QStringList{} << "";
    // The record still changes, although there is no number to give the engine.
    QTest::newRow("non-numeric member: no engine call") << "camera"
                                                        << "abc" << true << QStringList{} << QStringList{} << "1001";
}

void tst_videocontroller::tileButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, who);
    QFETCH(bool, mute);
    QFETCH(QStringList, engine);
    QFETCH(QStringList, messages);
    QFETCH(QString, state);
    setUp(0);
    addUser(QStringLiteral("abc"), 1, QStringLiteral("Odd"));
    view->attach();
    // Attaching makes calls and sends messages of its own, so both recorders are emptied before
    // the button is pressed.
    OvRecordingLiveEngine::current()->clearCalls();
    fixture.messenger->sent.clear();
    const int updatesBefore = view->second->updates;

    // All signals come from the second tile, even those about the teacher: the member is taken
    // from the signal's id, not from the tile that sent it.
    OrvelLiveVideoSignals *sig = view->second->videoSignals();
    if (button == QLatin1String("camera"))
        emit sig->onCameraMuteChanged(who, mute);
    else if (button == QLatin1String("mic"))
        emit sig->onMicphoneMuteChanged(who, mute);
    else if (button == QLatin1String("paint"))
        emit sig->onPaintMuteChanged(who, mute);
    else if (button == QLatin1String("hand"))
        emit sig->sigHandControlMuteChanged(who, mute);
    else
        emit sig->sigVideoWidgetCut(who, mute);

    QCOMPARE(engineActions({"muteLocalVideo", "muteLocalAudio", "muteRemoteVideo"}), engine);
    QCOMPARE(sent(), messages);
    if (const OrvelUserInfo *user = OrvelSessionData::instance().getUser(who)) {
        const QString flags = QStringLiteral("%1%2%3%4")
                                  .arg(int(user->cameraMuted))
                                  .arg(int(user->micMuted))
                                  .arg(int(user->paintMuted))
                                  .arg(int(user->handControlMuted));
        QCOMPARE(flags, state);
    }
    // The student's tile shows every change of its record.
    if (who == kStudent && button != QLatin1String("cut"))
        QCOMPARE(view->second->updates, updatesBefore + 1);
}

// ---- received messages ----------------------------------------------------------------------

void tst_videocontroller::receivedDeviceState_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("fromRole"); // as declared in the envelope
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<QString>("state"); // mic, paint, hand of uid afterwards
    QTest::addColumn<QStringList>("engine");

    // "Own" is the receiving student here. The record changes for whichever member is named, but
    // the local microphone is switched only when that member is the own one, as the row for
    // another student shows.
    QTest::newRow("teacher mutes own microphone")
        << kTeacher << 0 << kStudent << 8 << 0 << "101" << QStringList{"muteLocalAudio:true"};
    QTest::newRow("teacher unmutes own microphone")
        << kTeacher << 0 << kStudent << 8 << 1 << "001" << QStringList{"muteLocalAudio:false"};
    QTest::newRow("teacher mutes another student") << kTeacher << 0 << kStudent2 << 8 << 0 << "101" << QStringList{};
    QTest::newRow("teacher takes own drawing") << kTeacher << 0 << kStudent << 1 << 0 << "011" << QStringList{};
    // The value would switch hand control on, yet the digit stays 1: for type 32 the record is
    // left alone.
    QTest::newRow("hand control changes no record") << kTeacher << 0 << kStudent << 32 << 1 << "001" << QStringList{};
    // The sender is a known student who declares role 0. The session's record decides, not the
    // declared role, so the message has no effect.
    QTest::newRow("student as sender dropped") << kStudent2 << 0 << kStudent << 8 << 0 << "001" << QStringList{};
    // A sender without a record is judged by the declared role: 2 is accepted here, 1 is dropped
    // in the next row.
    QTest::newRow("outside observer tool")
        << "777" << 2 << kStudent << 8 << 0 << "101" << QStringList{"muteLocalAudio:true"};
    QTest::newRow("outsider without observer role dropped")
        << "777" << 1 << kStudent << 8 << 0 << "001" << QStringList{};
    QTest::newRow("no such member") << kTeacher << 0 << "888" << 8 << 0 << "" << QStringList{};
}

void tst_videocontroller::receivedDeviceState()
{
    QFETCH(QString, from);
    QFETCH(int, fromRole);
    QFETCH(QString, uid);
    QFETCH(int, type);
    QFETCH(int, enabled);
    QFETCH(QString, state);
    QFETCH(QStringList, engine);
    setUp(1);
    addUser(kStudent2, 1, QStringLiteral("Max"));
    view->attach();
    OvRecordingLiveEngine::current()->clearCalls();

    controller->onRcvMessage(IM_DEVICE_STATE, {{"classid", "c1"}, {"enabled", enabled}, {"type", type}, {"uid", uid}},
                             {{"userId", from}, {"userType", fromRole}});
    QCOMPARE(engineActions({"muteLocalAudio"}), engine);
    if (const OrvelUserInfo *user = OrvelSessionData::instance().getUser(uid)) {
        QCOMPARE(QStringLiteral("%1%2%3")
                     .arg(int(user->micMuted))
                     .arg(int(user->paintMuted))
                     .arg(int(user->handControlMuted)),
                 state);
    }
}

void tst_videocontroller::deviceNews_data()
{
    QTest::addColumn<QString>("news");
    QTest::addColumn<QString>("uid");
    // Its meaning depends on the news: for "mute" the device, 3 for the camera and 1 for the
    // microphone; for "volume" the level. The plug events do not use it.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("teacherTile"); // camera, mic, unplugged of the teacher's tile record; level
    QTest::addColumn<QString>("ownTile");     // the same for the own (student) tile
    QTest::addColumn<QStringList>("engine");

    QTest::newRow("teacher's camera off") << "mute" << kTeacher << 3 << "100 -"
                                          << "000 -" << QStringList{};
    QTest::newRow("teacher's microphone off") << "mute" << kTeacher << 1 << "010 -"
                                              << "000 -" << QStringList{};
    QTest::newRow("own mute report ignored") << "mute"
                                             << "" << 3 << "000 -"
                                             << "000 -" << QStringList{};
    QTest::newRow("teacher's level") << "volume" << kTeacher << 55 << "000 55"
                                     << "000 -" << QStringList{};
    // A level above the range is cut, so 140 reaches the tile as 100.
    QTest::newRow("own level clamped") << "volume"
                                       << "" << 140 << "000 -"
                                       << "000 100" << QStringList{};
    QTest::newRow("camera unplugged") << "out"
                                      << "" << 0 << "000 -"
                                      << "001 -" << QStringList{};
    // The camera is reopened by muting and unmuting the local video, in this order, and the
    // unplugged mark set by the test is gone from the tile.
    QTest::newRow("camera back: reopened") << "in"
                                           << "" << 0 << "000 -"
                                           << "000 -" << QStringList{"muteLocalVideo:true", "muteLocalVideo:false"};
}

void tst_videocontroller::deviceNews()
{
    QFETCH(QString, news);
    QFETCH(QString, uid);
    QFETCH(int, value);
    QFETCH(QString, teacherTile);
    QFETCH(QString, ownTile);
    QFETCH(QStringList, engine);
    setUp(1, true);
    view->attach();
    // Only the "in" rows start unplugged, so that the insert event has a mark to clear.
    OrvelSessionData::instance().getSelfUser()->deviceUnplugged = news == QLatin1String("in");
    OvRecordingLiveEngine *recording = OvRecordingLiveEngine::current();
    recording->clearCalls();

    if (news == QLatin1String("mute"))
        recording->post(&OvLiveObject::onLiveDeviceMute, uid, value, true);
    else if (news == QLatin1String("volume"))
        recording->post(&OvLiveObject::onLiveVolumeChange, uid, value);
    else if (news == QLatin1String("out"))
        OrvelEvents::dispatch(OrvelEvents::DEVICE_OUT_EVENT);
    else
        OrvelEvents::dispatch(OrvelEvents::DEVICE_INSERT_EVENT);
    deliver();

    // Reads the tile's own copy, so a record that was changed without refreshing the tile would
    // show up as a difference.
    auto shown = [](const TestTile *tile) {
        return QStringLiteral("%1%2%3 %4")
            .arg(int(tile->info.cameraMuted))
            .arg(int(tile->info.micMuted))
            .arg(int(tile->info.deviceUnplugged))
            .arg(tile->levels.isEmpty() ? QStringLiteral("-") : QString::number(tile->levels.last()));
    };
    QCOMPARE(shown(view->first), teacherTile);
    QCOMPARE(shown(view->second), ownTile);
    QVERIFY(!OrvelSessionData::instance().getSelfUser()->cameraMuted); // the own camera is the user's own choice
    QCOMPARE(engineActions({"muteLocalVideo", "muteLocalAudio"}), engine);
}

// Holds the first report open to show that likes are counted and shown every time while only one
// report is under way. A like that arrives meanwhile is not reported later either: the request
// count is still 1 after the release.
void tst_videocontroller::receivedLikesReportOneAtATime()
{
    setUp(1);
    view->attach();
    fixture.standin.clearRequests();
    QVERIFY(fixture.standin.setFault({{"path", ClassFixture::apiPath("/ClassRecords/clickLike")}, {"hang", true}}));
    EventRecorder effects(OrvelEvents::SHOW_LIKE_EFFECT);
    const QVariantMap teacher{{"userId", kTeacher}, {"userType", 0}};
    const QVariantMap like{{"classid", "c1"}, {"uid", kStudent}, {"type", 2},
                           {"name", "Lily"},  {"animation", ""}, {"score", 1}};

    controller->onRcvMessage(IM_LIKE, like, teacher);
    QCOMPARE(OrvelSessionData::instance().getUser(kStudent)->likeCount, 1);
    QCOMPARE(view->second->info.likeCount, 1);
    QCOMPARE(effects.count(), 1);
    const OrvelLikeEffectInfo info = effects.payloadAs<OrvelLikeEffectInfo>(0);
    // The effect is placed in screen coordinates: the corner of the student's tile plus half its
    // size of 280 x 180.
    const QPoint corner = view->second->mapToGlobal(QPoint(0, 0));
    QCOMPARE(info.type, 2);
    QCOMPARE(QPoint(info.x, info.y), corner + QPoint(140, 90));
    QTRY_COMPARE(fixture.standin.requestsTo("/ClassRecords/clickLike").size(), 1);
    const StandInService::Request report = fixture.standin.requestsTo("/ClassRecords/clickLike").first();
    QCOMPARE(report.field("class_id"), QStringLiteral("c1"));
    // The reporting field names the sender of the like, not the student who received it.
    QCOMPARE(report.field("tid"), kTeacher);

    // While the report is held, a second like is counted and shown, not reported.
    controller->onRcvMessage(IM_LIKE, like, teacher);
    QCOMPARE(view->second->info.likeCount, 2);
    QCOMPARE(effects.count(), 2);
    QVERIFY(controller->isLikeRequestPending());
    QVERIFY(fixture.standin.releaseHangs());
    QTRY_VERIFY(!controller->isLikeRequestPending());
    QCOMPARE(fixture.standin.requestsTo("/ClassRecords/clickLike").size(), 1);

    // Removes the fault and the recorded requests, so the next like can be answered and counts
    // from zero. It is reported again because no request is pending any more.
    fixture.standin.reset();
    controller->onRcvMessage(IM_LIKE, like, teacher);
    QTRY_COMPARE(fixture.standin.requestsTo("/ClassRecords/clickLike").size(), 1);
}

void tst_videocontroller::likesIgnored_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<int>("classMode");

    QTest::newRow("from a student") << kStudent2 << kStudent << QVariant(2) << 0;
    QTest::newRow("effect 0") << kTeacher << kStudent << QVariant(0) << 0;
    QTest::newRow("effect 7") << kTeacher << kStudent << QVariant(7) << 0;
    // Read as an integer, this text gives 0, which is refused like effect 0.
    QTest::newRow("effect not a number") << kTeacher << kStudent << QVariant("love") << 0;
    // The student exists in the session, but the two tiles show the teacher and the own student,
    // so there is no place for the effect and nothing is counted.
    QTest::newRow("member without a tile") << kTeacher << kStudent2 << QVariant(2) << 0;
    QTest::newRow("tile of the award view") << kTeacher << kStudent << QVariant(2) << 1;
}

void tst_videocontroller::likesIgnored()
{
    QFETCH(QString, from);
    QFETCH(QString, uid);
    QFETCH(QVariant, type);
    QFETCH(int, classMode);
    setUp(1);
    addUser(kStudent2, 1, QStringLiteral("Max"));
    // Changed after setUp, which sets mode 0, and before attach, so that the tiles are set up in
    // the mode of the row.
    OrvelSessionData::instance().setClassMode(classMode);
    view->attach();
    fixture.standin.clearRequests();
    EventRecorder effects(OrvelEvents::SHOW_LIKE_EFFECT);

    controller->onRcvMessage(IM_LIKE, {{"classid", "c1"}, {"uid", uid}, {"type", type}},
                             {{"userId", from}, {"userType", 0}});
    QCOMPARE(OrvelSessionData::instance().getUser(uid)->likeCount, 0);
    QCOMPARE(effects.count(), 0);
    QVERIFY(!controller->isLikeRequestPending());
}

void tst_videocontroller::sentLike()
{
    setUp(0);
    view->attach();
    fixture.messenger->sent.clear();
    EventRecorder effects(OrvelEvents::SHOW_LIKE_EFFECT);
    // The event carries only the effect number; the controller adds the student as the receiver.
    // The teacher's own tile view counts and shows the like at once, without waiting for a message
    // to come back.
    OrvelEvents::dispatch(OrvelEvents::SEND_LIKE_EFFECT, 3);
    QCOMPARE(sent(),
             QStringList{R"(403 {"animation":"","classid":"c1","name":"Lily Chen","score":1,"type":3,"uid":"30001"})"});
    QCOMPARE(view->second->info.likeCount, 1);
    QCOMPARE(effects.count(), 1);
    QCOMPARE(effects.payloadAs<OrvelLikeEffectInfo>(0).type, 3);
}

void tst_videocontroller::leaveNotice_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shown"); // length of the text on the teacher's tile, -1 none

    QTest::newRow("from the teacher") << kTeacher << 20 << 20;
    // The text comes from another program, so its length is limited before it reaches the tile.
    QTest::newRow("long text clamped") << kTeacher << 5000 << OrvelLiveVideoController::kMaxMessageLength;
    QTest::newRow("from a student") << kStudent2 << 20 << -1;
}

void tst_videocontroller::leaveNotice()
{
    QFETCH(QString, from);
    QFETCH(int, length);
    QFETCH(int, shown);
    setUp(1, true);
    addUser(kStudent2, 1, QStringLiteral("Max"));
    view->attach();
    controller->onRcvMessage(IM_LEAVE_NOTICE, {{"message", QString(length, QLatin1Char('x'))}},
                             {{"userId", from}, {"userType", 0}});
    QCOMPARE(view->first->info.hasMessage, shown >= 0);
    // For the row with -1 no message is expected, and the text must be empty as well.
    QCOMPARE(view->first->info.message.size(), qMax(shown, 0));
}

// ---- network --------------------------------------------------------------------------------

void tst_videocontroller::qualityToLevel_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("otherIn"); // the teacher for the own (student) record, the student for the teacher's
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    // Receive quality counts while the other side is in the channel: 1 and 2 give level 0, 3 gives
    // 1, 4 gives 2, 5 and 6 give 3. Zero and negative values are no measurement and leave the
    // level as it was.
    QTest::addColumn<int>("level"); // 9: unchanged

    QTest::newRow("rx 1 best") << "" << true << 5 << 1 << 0;
    QTest::newRow("rx 2") << "" << true << 5 << 2 << 0;
    QTest::newRow("rx 3 poor") << "" << true << 1 << 3 << 1;
    QTest::newRow("rx 4 bad") << "" << true << 1 << 4 << 2;
    QTest::newRow("rx 5 very bad") << "" << true << 1 << 5 << 3;
    QTest::newRow("6 for a disconnect") << "" << true << 6 << 6 << 3;
    // With the teacher away there is nothing to receive, so the send value 4 decides and gives
    // level 2, although the receive value 1 would give 0.
    QTest::newRow("teacher away: tx counts") << "" << false << 4 << 1 << 2;
    QTest::newRow("not measured") << "" << true << 3 << 0 << 9;
    QTest::newRow("negative") << "" << true << 3 << -1 << 9;
    QTest::newRow("teacher's record, student in") << kTeacher << true << 5 << 3 << 1;
    // Only the teacher's and the student's records take a level; an observer's stays untouched.
    QTest::newRow("observer's record") << kObserver << true << 5 << 5 << 9;
    QTest::newRow("unknown member") << "444" << true << 5 << 5 << 9;
}

void tst_videocontroller::qualityToLevel()
{
    QFETCH(QString, uid);
    QFETCH(bool, otherIn);
    QFETCH(int, tx);
    QFETCH(int, rx);
    QFETCH(int, level);
    setUp(1, otherIn);
    addUser(kObserver, 2, QStringLiteral("Obs"));
    view->attach(); // the own record joins: in channel
    OrvelUserInfo *user = OrvelSessionData::instance().getUser(uid.isEmpty() ? kStudent : uid);
    // A value outside the levels 0 to 3, so that "unchanged" cannot be mistaken for a level that
    // was set.
    if (user)
        user->networkLevel = 9;
    OvRecordingLiveEngine::current()->post(&OvLiveObject::onLiveNetworkQuality, uid, tx, rx);
    deliver();
    if (user)
        QCOMPARE(user->networkLevel, level);
    if (uid.isEmpty() && level != 9) // the own tile shows the new level
        QCOMPARE(view->second->info.networkLevel, level);
}

// A ping needs three things together: the report is about the own line, the level is poor, and at
// least 25 s have passed since the last run. The clock shows both edges: 25000 ms after entering
// it runs, 24999 ms after that run it does not.
void tst_videocontroller::pingsFollowThe25SecondRule()
{
    setUp(1, true);
    view->attach(); // entering counts as the last ping run
    OrvelPingThread *ping = controller->getPingThread();
    // Each run starts the thread once, so counting its started signal counts the pings.
    QSignalSpy runs(ping, &QThread::started);
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();

    clock += 10000;
    engine->post(&OvLiveObject::onLiveNetworkQuality, QString(), 1, 5);
    deliver();
    QCOMPARE(runs.size(), 0);

    clock += 15000;                                                    // 25 s after entering
    engine->post(&OvLiveObject::onLiveNetworkQuality, kTeacher, 1, 5); // another member's report: no ping
    deliver();
    QCOMPARE(runs.size(), 0);
    engine->post(&OvLiveObject::onLiveNetworkQuality, QString(), 1, 1); // good: no ping
    deliver();
    QCOMPARE(runs.size(), 0);
    engine->post(&OvLiveObject::onLiveNetworkQuality, QString(), 1, 3);
    deliver();
    QTRY_COMPARE(runs.size(), 1);
    // The thread has ended before the last step, so the ping refused there is refused for the time
    // and not because one is still running.
    QVERIFY(ping->wait(10000));

    clock += 24999;
    engine->post(&OvLiveObject::onLiveNetworkQuality, QString(), 1, 5);
    deliver();
    QCOMPARE(runs.size(), 1);
}

void tst_videocontroller::pingResult_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("warning");

    const QString unstable = "Your current network connection is unstable, please check the network connection";
    // The delay of 0 would pass as a very fast answer, so the flag has to be looked at first. A
    // failed ping gives a tip but no log report.
    QTest::newRow("no answer") << false << 0
                               << "Your current network connection is abnormal, please check the network connection"
                               << false;
    // The limits are tested on both sides: up to 400 ms nothing is shown, 401 to 799 ms counts as
    // unstable, and from 800 ms the stronger text is used.
    QTest::newRow("400 ms") << true << 400 << "" << false;
    QTest::newRow("401 ms") << true << 401 << unstable << true;
    QTest::newRow("799 ms") << true << 799 << unstable << true;
    QTest::newRow("800 ms") << true << 800 << "Your network connection is abnormal, please check the network connection"
                            << true;
}

void tst_videocontroller::pingResult()
{
    QFETCH(bool, ok);
    QFETCH(int, delay);
    QFETCH(QString, tip);
    QFETCH(bool, warning);
    setUp(1);
    fixture.standin.clearRequests();
    EventRecorder tips(OrvelEvents::SHOW_TOOLTIPS);
    controller->onPingResult(ok, ulong(delay));
    QCOMPARE(tips.payloads(), tip.isEmpty() ? QStringList() : QStringList{tip});
    if (!warning) {
        QTest::qWait(0);
        QCOMPARE(tracks().size(), 0);
        return;
    }
    QTRY_COMPARE(tracks().size(), 1);
    const StandInService::Request r = tracks().first();
    QCOMPARE(r.field("type"), QStringLiteral("NetworkWarning"));
    QCOMPARE(r.field("uid"), kStudent);
    // The three warning rows, 401, 799 and 800 ms, expect the same text: the measured delay is not
    // part of the report.
    QCOMPARE(r.field("data"),
             QStringLiteral(R"({"perf":{"cpu":"0","mem":"0","net":{"api":"0","mqtt":"0","pub":"0.4","sdk":"0"}}})"));
}

void tst_videocontroller::errorReportAndResend()
{
    setUp(1, true);
    view->attach();
    fixture.standin.clearRequests();
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    // Two failures cover the first report and its first resend; the third request gets through.
    QVERIFY(fixture.standin.setFault({{"path", kTrack}, {"status", 500}, {"count", 2}}));
    EventRecorder tips(OrvelEvents::SHOW_TOOLTIPS);

    engine->post(&OvLiveObject::onLiveNetworkDisconnected);
    deliver();
    QCOMPARE(tips.payloads().value(0), QStringLiteral("video network disconnect"));
    QCOMPARE(OrvelSessionData::instance().getSelfUser()->networkLevel, 3);
    QTRY_COMPARE(controller->failedLogUrlList().size(), 1);
    const StandInService::Request first = tracks().first();
    QCOMPARE(first.field("type"), QStringLiteral("SDKDeviceReport"));
    // A JSON document here needs an array or object around the text. The system information is
    // therefore wrapped in an array, and the brackets are cut off again below, which leaves it
    // quoted and escaped as in the report.
    const QString ua
        = QString::fromUtf8(QJsonDocument(QJsonArray{OrvelHelper::getSystemInfo()}).toJson(QJsonDocument::Compact));
    QCOMPARE(first.field("data"),
             QStringLiteral(R"({"cid":"c1","code":10000,"did":"","dname":"","rmk":"rtc disconnect","sdk":"tencent",)"
                            R"("systime":"1700000000","ua":%1,"v":"recording 1.0"})")
                 .arg(ua.mid(1, ua.size() - 2)));

    // A resend that fails again is kept once; one that arrives leaves the list.
    engine->post(&OvLiveObject::onLiveNetworkResume);
    deliver();
    QTRY_COMPARE(tracks().size(), 2);
    // The failure is known only when the reply has been handled, so the list is checked after no
    // request is under way.
    QTRY_COMPARE(controller->logRequestsInFlight(), 0);
    QCOMPARE(controller->failedLogUrlList().size(), 1);
    // The resend repeats the stored request unchanged, with the time of the original error.
    QCOMPARE(tracks().at(1).query, first.query);

    engine->post(&OvLiveObject::onLiveNetworkResume);
    deliver();
    QTRY_COMPARE(tracks().size(), 3);
    QTRY_VERIFY(controller->failedLogUrlList().isEmpty());

    engine->post(&OvLiveObject::onLiveNetworkResume);
    deliver();
    QCOMPARE(tracks().size(), 3);
}

void tst_videocontroller::failedReportListIsCapped()
{
    setUp(1);
    // Without a count the fault stays, so every report fails and is put on the list.
    QVERIFY(fixture.standin.setFault({{"path", kTrack}, {"status", 500}}));
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    // Three more than the list holds, so the oldest entries have to give way.
    const int reports = OrvelLiveVideoController::kMaxFailedLogUrls + 3;
    for (int code = 1; code <= reports; ++code)
        engine->post(&OvLiveObject::onSDKDeviceError, code, QStringLiteral("r"), QString(), QString());
    deliver();
    QTRY_COMPARE(tracks().size(), reports);
    QTRY_COMPARE(controller->logRequestsInFlight(), 0);
    const QStringList kept = controller->failedLogUrlList();
    QCOMPARE(kept.size(), OrvelLiveVideoController::kMaxFailedLogUrls);
    // The encoded form of "code":1 with the comma after it. The comma matters: without it, codes
    // such as 10 would match too. Code 1 was the first error, so its absence shows that old
    // reports are dropped and new ones kept.
    QVERIFY(!kept.join(' ').contains(QStringLiteral("%22code%22%3A1%2C")));
}

QTEST_MAIN(tst_videocontroller)
#include "tst_videocontroller.moc"
