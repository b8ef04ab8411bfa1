// The states that hold for the whole class (mode, award, drawing permission, video cut, leave
// notice), the live engine switch another client orders, and the class window's requests (like
// effect, minimise and restore, playback volume, beauty configuration), against the stand-in
// service and the recording live engine. Student01 (30001) in class 5000500 with teacher 9101 and
// a second student 30002.
#include "ClassFixture.h"

#include "model/OrvelLikeEffectInfo.h"
#include "utils/OrvelRole.h"
#include "view/class/OrvelLiveClassWidget.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/like/OrvelLiveLikeEffect.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/normal/bottom/OrvelLiveBottomTool.h"
#include "view/class/prize/OrvelLivePrizeView.h"

#include "NxAnyContent.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

// Signs a user in, joins a class and checks what incoming messages, application events and direct
// controller calls leave behind. The tests feed messages through the controller's onRcvMessage or
// dispatch an event, then compare session data, the window's page, the messages sent and the calls
// the engine recorded. The fixture f is shared by all of them: initTestCase starts its service
// once, and cleanup tears it down after each test or data row. The usual order is sign in, build,
// join and then act, since the controller, its window and the engine are read only after that.
class tst_classstates : public QObject
{
    Q_OBJECT
public:
    // Puts a marker in the fixture's own log, so that engineSwitch can check the place of the
    // event between "connect" and "send:683".
    void onSwitchEngine(const QString &, const NxAny &) { f.log.add(QStringLiteral("SWITCH_ENGINE")); }

private slots:
    void initTestCase();
    void cleanup();
    void receivedStates_data();
    void receivedStates();
    void leaveNoticeWithoutWindowChangesNothing();
    void localModeChangeSendsAndReappliesTheSticker();
    void engineSwitch_data();
    void engineSwitch();
    void minimiseAndRestore_data();
    void minimiseAndRestore();
    void playbackVolume();
    void beautyConfiguration_data();
    void beautyConfiguration();
    void likeEffect_data();
    void likeEffect();

private:
    void joinAsStudent();
    QString state() const;

    // One object serves all tests and rows, which is why receivedStates first checks that nothing
    // of an earlier row is left.
    ClassFixture f;
};

void tst_classstates::initTestCase()
{
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
    // Registered once for the whole run rather than per test; engineSwitch expects exactly one
    // SWITCH_ENGINE entry for a switch.
    NxEventDispatcher::instance().registEventHandle(QString::fromLatin1(OrvelEvents::SWITCH_ENGINE),
                                                    &tst_classstates::onSwitchEngine, this);
}

// Qt Test calls this after each data row too, so every row has to sign in and join again.
void tst_classstates::cleanup()
{
    QTest::qWait(50); // let the unwatched reports of the test finish
    f.tearDown();
}

// Brings a test to the common starting point: signed in as the student, window built, class
// joined. beautyConfiguration does these steps itself because it needs a teacher and must prepare
// the service's answer before joining.
void tst_classstates::joinAsStudent()
{
    QVERIFY(f.signIn(OrvelRole::STUDENT));
    f.build();
    QVERIFY(f.joinAndWait(QStringLiteral("5000500")));
    // Cuts the wait for the engine's leave report to 200 ms. The 300 ms pauses in engineSwitch
    // rely on this value being shorter, so change them together.
    f.controller->setEngineLeaveWaitForTesting(200);
}

// Finds a button by its object name and ends the whole run with qFatal if there is none, so
// callers use the result without a null check. Renaming a button in the bottom tool therefore
// stops the program here.
static QPushButton *toolButton(OrvelLiveClassWidget *w, const char *name)
{
    QPushButton *button = w->normalView()->bottomTool()->findChild<QPushButton *>(QLatin1String(name));
    if (!button)
        qFatal("no tool button %s", name);
    return button;
}

// What the class-wide states look like now, in one line.
QString tst_classstates::state() const
{
    // Putting all states in one string makes each row also check what its message must leave
    // alone, not only what it should change.
    OrvelSessionData &s = OrvelSessionData::instance();
    OrvelLiveClassWidget *w = f.controller->classWidget();
    // Stays "none" without a window, and also if the window shows a page other than the three
    // compared below.
    QString page = QStringLiteral("none");
    if (w) {
        if (w->currentPage() == w->normalView())
            page = QStringLiteral("normal");
        else if (w->currentPage() == w->prizeView())
            page = QStringLiteral("award");
        else if (w->currentPage() == w->fullView())
            page = QStringLiteral("full");
    }
    // Either lookup may give null. After the teacher's leave notice the teacher is no longer found
    // while the own user still is, which reads as cut=-1/0.
    const OrvelUserInfo *teacher = s.getUser(QStringLiteral("9101"));
    const OrvelUserInfo *self = s.getSelfUser();
    QStringList boxes;
    for (const ShownBox &b : f.boxes)
        boxes << b.text;
    // -1 and "-" mean that the object is absent, as opposed to 0 for off and an empty prize for a
    // window that has shown none. The box texts are filled in last, so a percent sign in one
    // cannot be taken for a place marker.
    return QStringLiteral("mode=%1 page=%2 prize=%3 pen=%4 cut=%5/%6 boxes=[%7]")
        .arg(s.getClassMode())
        .arg(page)
        .arg(w ? w->prizeView()->lastPrize() : QStringLiteral("-"))
        .arg(w ? int(toolButton(w, "btnPen")->isEnabled()) : -1)
        .arg(teacher ? int(teacher->videoCut) : -1)
        .arg(self ? int(self->videoCut) : -1)
        .arg(boxes.join('|'));
}

// Each row gives a message number, its data, the sender, the role the message declares and the
// complete state expected afterwards. Rows that must take effect stand next to rows with the same
// message from a sender who is refused.
void tst_classstates::receivedStates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("sender");
    // The declared role does not decide alone: student 30002 declaring 0, as the teacher's rows
    // do, is still refused, while 555, who is not in the class, gets through with 2 but not with
    // 1.
    QTest::addColumn<int>("declaredRole");
    QTest::addColumn<QString>("expected");

    // The same text that receivedStates requires before the message, so a row expecting it demands
    // no effect at all.
    const QString unchanged = QStringLiteral("mode=0 page=normal prize= pen=1 cut=0/0 boxes=[]");
    const QString teacher = QStringLiteral("9101");
    const QString student = QStringLiteral("30002");
    const QString outsider = QStringLiteral("555");
    // The award row below leaves out classid and is applied all the same.
    const QVariantMap fullMode{{"classid", "5000500"}, {"type", 2}};

    QTest::newRow("410 full view from the teacher")
        << 410 << fullMode << teacher << 0 << "mode=2 page=full prize= pen=1 cut=0/0 boxes=[]";
    QTest::newRow("410 award view from the teacher")
        << 410 << QVariantMap{{"type", 1}} << teacher << 0 << "mode=1 page=award prize= pen=1 cut=0/0 boxes=[]";
    QTest::newRow("410 from a student") << 410 << fullMode << student << 0 << unchanged;
    QTest::newRow("410 from an outside administrator tool")
        << 410 << fullMode << outsider << 2 << "mode=2 page=full prize= pen=1 cut=0/0 boxes=[]";
    QTest::newRow("410 from an outsider without the role") << 410 << fullMode << outsider << 1 << unchanged;

    // The number 7 must arrive as the text "7" in the prize view, and the page stays normal: a
    // gift does not open the award page.
    QTest::newRow("405 more-gift 7 as a number")
        << 405 << QVariantMap{{"awardid", 7}} << teacher << 0 << "mode=0 page=normal prize=7 pen=1 cut=0/0 boxes=[]";
    QTest::newRow("405 from a student") << 405 << QVariantMap{{"awardid", 3}} << student << 1 << unchanged;

    // Builds the data of a 402 message. The pen button follows it only when type is 1 and uid is
    // the own user; an empty uid does not stand for everybody.
    const auto pen = [](int type, int enabled, const QString &uid) {
        return QVariantMap{{"classid", "5000500"}, {"type", type}, {"enabled", enabled}, {"uid", uid}};
    };
    QTest::newRow("402 pen off for the own user")
        << 402 << pen(1, 0, "30001") << teacher << 0 << "mode=0 page=normal prize= pen=0 cut=0/0 boxes=[]";
    QTest::newRow("402 pen off for the other student") << 402 << pen(1, 0, "30002") << teacher << 0 << unchanged;
    QTest::newRow("402 pen off without a member") << 402 << pen(1, 0, "") << teacher << 0 << unchanged;
    QTest::newRow("402 microphone off leaves the pen") << 402 << pen(8, 0, "30001") << teacher << 0 << unchanged;
    QTest::newRow("402 pen off from a student") << 402 << pen(1, 0, "30001") << student << 0 << unchanged;

    // Only the value 1 cuts, and it sets the flag of both the teacher and the own user. The row
    // with 2 would fail if the value were merely tested for being non-zero.
    QTest::newRow("413 zoom in 1 cuts")
        << 413 << QVariantMap{{"isZoomIn", 1}} << teacher << 0 << "mode=0 page=normal prize= pen=1 cut=1/1 boxes=[]";
    QTest::newRow("413 zoom in 2 is no cut") << 413 << QVariantMap{{"isZoomIn", 2}} << teacher << 0 << unchanged;
    QTest::newRow("413 zoom in 0 is no cut") << 413 << QVariantMap{{"isZoomIn", 0}} << teacher << 0 << unchanged;
    QTest::newRow("413 from a student") << 413 << QVariantMap{{"isZoomIn", 1}} << student << 1 << unchanged;

    // The notice leaves the class: the window is gone afterwards.
    QTest::newRow("684 from the teacher")
        << 684 << QVariantMap{{"message", "Class is over"}} << teacher << 0
        << "mode=0 page=none prize=- pen=-1 cut=-1/0 boxes=[Class is over]";
    QTest::newRow("684 from a student") << 684 << QVariantMap{{"message", "Leave!"}} << student << 1 << unchanged;
}

void tst_classstates::receivedStates()
{
    QFETCH(int, type);
    QFETCH(QVariantMap, data);
    QFETCH(QString, sender);
    QFETCH(int, declaredRole);
    QFETCH(QString, expected);
    joinAsStudent();
    // Checks the starting state first, so that a later match with "unchanged" really means the
    // message did nothing.
    QCOMPARE(state(), QStringLiteral("mode=0 page=normal prize= pen=1 cut=0/0 boxes=[]"));
    f.controller->onRcvMessage(type, data, {{"userId", sender}, {"userType", declaredRole}, {"classId", "5000500"}});
    // Objects given to deleteLater go only when their delete event is handled. Forcing that here
    // lets the 684 row see the window gone instead of still waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(state(), expected);
}

// Deletes the window while the session is still in the class. The notice must then show no box,
// send no 104 (the message that likeEffect counts once after quitClass) and leave the session in
// the class.
void tst_classstates::leaveNoticeWithoutWindowChangesNothing()
{
    joinAsStudent();
    delete f.controller->classWidget();
    f.controller->onRcvMessage(684, {{"message", "Class is over"}}, {{"userId", "9101"}, {"userType", 0}});
    QVERIFY(f.boxes.isEmpty());
    QVERIFY(f.messenger->ofType(104).isEmpty());
    QVERIFY(OrvelSessionData::instance().isInClass());
}

void tst_classstates::localModeChangeSendsAndReappliesTheSticker()
{
    joinAsStudent();
    f.stickers->setBundleType(2);
    f.stickers->setBundleItem(QStringLiteral("cat_ears"));
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    // Drops the calls recorded while joining, so the sticker count below covers the three mode
    // changes alone.
    engine->clearCalls();
    for (int mode : {0, 0, 2}) // the same mode again is sent again too
        f.controller->sendClassModeMessage(mode);
    const QList<SentMessage> sent = f.messenger->ofType(410);
    // Three from the loop and one the window sent earlier, because clearCalls empties the engine's
    // record and not the messenger's.
    QCOMPARE(sent.size(), 4); // with the window's announcement
    QCOMPARE(sent.last().data, (QVariantMap{{"classid", "5000500"}, {"type", 2}}));
    QVERIFY(sent.last().to.isEmpty());
    QCOMPARE(OrvelSessionData::instance().getClassMode(), 2);
    const QList<OvRecordedCall> stickers = engine->callsNamed("setSticker");
    // One per mode change, including the repeated 0: the sticker is put on again even when the
    // mode stays the same.
    QCOMPARE(stickers.size(), 3);
    QCOMPARE(stickers.last().args, (QVariantList{2, "cat_ears"}));
    // Leaving the class takes the mode back to normal.
    f.controller->quitClass();
    QCOMPARE(OrvelSessionData::instance().getClassMode(), 0);
}

// The code in the order is not the engine type: 5 asks for engine 2, and 2 asks for engine 1. An
// order for the engine in use is ignored, while an unknown code keeps the type but still leaves
// and joins again.
void tst_classstates::engineSwitch_data()
{
    QTest::addColumn<int>("startType");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("engineReportsLeave");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<bool>("switches");

    QTest::newRow("code 5 on engine 1, leave reported") << 1 << 5 << true << 2 << true;
    QTest::newRow("code 5 on engine 1, time-out") << 1 << 5 << false << 2 << true;
    QTest::newRow("code 2 on engine 2, leave reported") << 2 << 2 << true << 1 << true;
    QTest::newRow("code 2 on engine 2, time-out") << 2 << 2 << false << 1 << true;
    QTest::newRow("code 2 on engine 1 is ignored") << 1 << 2 << true << 1 << false;
    QTest::newRow("code 5 on engine 2 is ignored") << 2 << 5 << true << 2 << false;
    QTest::newRow("unknown code 3 rejoins the same engine") << 2 << 3 << true << 2 << true;
}

// Follows a 682 order through its steps: leave the channel, wait for the engine's report or the
// time-out, reconnect, announce the switch and answer with 683.
void tst_classstates::engineSwitch()
{
    QFETCH(int, startType);
    QFETCH(int, code);
    QFETCH(bool, engineReportsLeave);
    QFETCH(int, expectedType);
    QFETCH(bool, switches);
    joinAsStudent();
    QVERIFY(OvLiveEngineManager::instance().setLiveEngineType(startType));
    // Taken after the type is set, since a change of type can put another engine object in place.
    OvRecordingLiveEngine *before = OvRecordingLiveEngine::current();
    f.log.entries.clear();
    // Moves the mark past the calls already recorded, so that joining does not count as part of
    // the switch.
    f.log.seenEngineCalls = before->calls().size();

    const QVariantMap teacher{{"userId", "9101"}, {"userType", 0}};
    f.controller->onRcvMessage(682, {{"rtc_sdk_type", code}}, teacher);
    if (!switches) {
        QTest::qWait(300); // longer than the shortened wait for the leave
        QVERIFY(!before->callNames().contains("leaveChannel"));
        QCOMPARE(OvRecordingLiveEngine::current(), before);
        QVERIFY(f.log.entries.isEmpty());
        return;
    }
    // The leave is requested directly within onRcvMessage, so no waiting is needed before this
    // check.
    QCOMPARE(before->callsNamed("leaveChannel").size(), 1);
    QVERIFY(f.log.entries.isEmpty()); // nothing happens before the engine has left
    if (engineReportsLeave)
        before->post(&OvLiveObject::onLiveUserLeave, QString());
    QTRY_COMPARE(f.messenger->ofType(683).size(), 1);
    // Works on a copy and drops the sticker entries, whose place among the others is not part of
    // the expected order.
    QStringList order = f.log.entries;
    order.erase(std::remove_if(order.begin(), order.end(), [](const QString &e) { return e.startsWith("sticker:"); }),
                order.end());
    QCOMPARE(order, (QStringList{"disconnect", "connect", "SWITCH_ENGINE", "send:683"}));
    // The answer repeats the code received, not the resulting engine type: an order with 5 is
    // answered with 5, although engine 2 is now running.
    QCOMPARE(f.messenger->ofType(683).first().data, (QVariantMap{{"rtc_sdk_type", code}, {"result", 0}}));
    OvRecordingLiveEngine *after = OvRecordingLiveEngine::current();
    QCOMPARE(int(after->engineType()), expectedType);
    // A change of type means a new engine object. With code 3 on engine 2 the type stays 2, so the
    // same object must still be in use.
    QCOMPARE(after != before, expectedType != startType);
    // The own sticker is put on the engine now in use.
    QVERIFY(!after->callsNamed("setSticker").isEmpty());

    // The later of the two triggers does nothing; the old engine's reports no longer reach us.
    if (after != before)
        before->post(&OvLiveObject::onLiveUserLeave, QStringLiteral("30002"));
    // Outlasts the 200 ms wait, so a time-out that still fired after the leave report would show
    // up as a second 683.
    QTest::qWait(300);
    QCOMPARE(f.messenger->ofType(683).size(), 1);

    // The same order again, now for the engine in use, is ignored; the unknown code runs again.
    f.controller->onRcvMessage(682, {{"rtc_sdk_type", code}}, teacher);
    // Ignored orders have already returned above, so equal types can only mean the unknown code.
    // For example, 5 on engine 1 has led to engine 2, where a second 5 changes nothing.
    if (expectedType == startType) {
        after->post(&OvLiveObject::onLiveUserLeave, QString());
        QTRY_COMPARE(f.messenger->ofType(683).size(), 2);
    } else {
        QTest::qWait(300);
        QVERIFY(!after->callNames().contains("leaveChannel"));
        QCOMPARE(f.messenger->ofType(683).size(), 1);
    }
}

void tst_classstates::minimiseAndRestore_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("maximised comes back maximised") << true;
    QTest::newRow("normal comes back normal") << false;
}

void tst_classstates::minimiseAndRestore()
{
    QFETCH(bool, maximised);
    joinAsStudent();
    OrvelLiveClassWidget *w = f.controller->classWidget();
    if (maximised)
        w->showMaximized();
    else
        w->showNormal();
    // Window states may change only after the window system has answered, hence the retrying check
    // here and after each event.
    QTRY_COMPARE(w->isMaximized(), maximised);
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::LIVE_SHOW_MIN));
    QTRY_VERIFY(w->isMinimized());
    // In spite of its name this event brings back the earlier state: a window that was not
    // maximised must not become so.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::LIVE_SHOW_MAX));
    QTRY_VERIFY(!w->isMinimized());
    QCOMPARE(w->isMaximized(), maximised);
    QVERIFY(w->isVisible());
}

void tst_classstates::playbackVolume()
{
    joinAsStudent();
    f.controller->setPlayVolume(3);
    // The engine gets the value times 100, so 3 becomes 300, while the model below keeps the plain
    // 3.
    QCOMPARE(OvRecordingLiveEngine::current()->callsNamed("setPlaybackVolume").last().args, QVariantList{300});
    QCOMPARE(f.controller->classWidget() != nullptr, true);
    OrvelLiveClassModel *model = dynamic_cast<OrvelLiveClassModel *>(OrvelAppFacade::instance().getModel("orvel_live_class"));
    QCOMPARE(model->getPlayVolume(), 3);
}

void tst_classstates::beautyConfiguration_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("answer") << false;
    QTest::newRow("failure") << true;
}

void tst_classstates::beautyConfiguration()
{
    QFETCH(bool, fails);
    const QString path = QStringLiteral("/PcTeacher/getFaceBeautyConfig");
    QVERIFY(f.signIn(OrvelRole::TEACHER));
    // The fault or the answer has to be in place before the class is built and joined, because the
    // configuration is fetched without a further request from the test.
    if (fails)
        QVERIFY(f.standin.setFault({{"path", ClassFixture::apiPath(path)}, {"status", 500}, {"count", 1}}));
    else
        QVERIFY(f.standin.setAnswerData(path,
                                        QJsonObject{{"color_level", 0.25},
                                                    {"red_level", 0.5},
                                                    {"blur", QJsonObject{{"blur_level", 0.7}}},
                                                    {"face_shape", QJsonObject{{"cheek_thinning", 0.125}}},
                                                    {"filter_name", QJsonArray{"Natural", "Cool"}},
                                                    {"selected", "Cool"}}));
    f.build();
    QVERIFY(f.joinAndWait(QStringLiteral("5000500")));
    OrvelFaceNamaModel *model = dynamic_cast<OrvelFaceNamaModel *>(OrvelAppFacade::instance().getModel("orvel_beauty"));
    OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current();
    // Holds for the failed request too: the engine still gets one set of parameters, only with no
    // levels in it.
    QTRY_COMPARE_WITH_TIMEOUT(engine->callsNamed("setBeautyParams").size(), 1, 15000);
    const OvLiveBeautyParams applied = engine->callsNamed("setBeautyParams").first().args.first().value<OvLiveBeautyParams>();
    // Either way the class starts with beauty off and no filter; the "selected" filter is never applied.
    QCOMPARE(applied.enabled, false);
    QCOMPARE(applied.filterIndex, 0);
    QCOMPARE(model->getFilter(), QStringLiteral("NoFilter"));
    QVERIFY(!model->isBeautyEnabled());
    QVERIFY(toolButton(f.controller->classWidget(), "btnBeauty")->isHidden());
    if (fails) {
        QVERIFY(model->getFilters().isEmpty());
        QVERIFY(applied.levels.isEmpty());
        return;
    }
    QCOMPARE(model->getFilters(), (QStringList{"Natural", "Cool"}));
    // The four levels given in the answer plus eleven filled with 0. Levels nested under "blur"
    // and "face_shape" land in the same flat table as the outer ones.
    QCOMPARE(applied.levels.size(), 15); // every level named by the answer's table, 0 when absent
    QCOMPARE(applied.levels.value("color_level"), 0.25f);
    QCOMPARE(applied.levels.value("red_level"), 0.5f);
    QCOMPARE(applied.levels.value("blur_level"), 0.7f);
    QCOMPARE(applied.levels.value("cheek_thinning"), 0.125f);
    // The default of -1 tells a level that is missing from the table apart from one that is
    // present with 0.
    QCOMPARE(applied.levels.value("eye_bright", -1.f), 0.f);
}

// A last frame of 0 means that no picture was played. The -1 of the leaving row is never compared,
// as that row returns before the frame check.
void tst_classstates::likeEffect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("leaveDuringEffect");
    QTest::addColumn<int>("lastFrame");
    QTest::addColumn<QString>("sound");
    QTest::newRow("trophy") << 1 << false << 15 << "/audioTest/praiseSoundEffect.mp3";
    QTest::newRow("thumbs") << 6 << false << 15 << "/audioTest/thumbs.mp3";
    QTest::newRow("unknown type shrinks at once") << 9 << false << 0 << "";
    QTest::newRow("class left while the effect plays") << 2 << true << -1 << "/audioTest/love.mp3";
}

// The effect plays modally: the test watches it from a timer inside the effect's own event loop.
void tst_classstates::likeEffect()
{
    QFETCH(int, type);
    QFETCH(bool, leaveDuringEffect);
    QFETCH(int, lastFrame);
    QFETCH(QString, sound);
    joinAsStudent();
    OrvelLiveLikeEffect::setTimingForTesting(2, 20);
    // Guarded pointers turn null when the window or the effect is deleted inside the event loop,
    // so the timer and the final checks never touch a dead object.
    QPointer<OrvelLiveClassWidget> window = f.controller->classWidget();
    window->resize(1120, 699);
    QPointer<OrvelLiveLikeEffect> seen;
    int maxFrame = -1;
    QString lastStyle;
    QRect endRect;
    QTimer watch;
    watch.setInterval(1);
    connect(&watch, &QTimer::timeout, this, [&] {
        // The effect exists only once the event below has opened it, so early ticks may find
        // nothing and simply return.
        if (!seen && window)
            seen = window->findChild<OrvelLiveLikeEffect *>();
        if (!seen)
            return;
        maxFrame = qMax(maxFrame, seen->shownFrame());
        // The mark on the effect keeps the connection from being made again on every tick.
        if (!seen->property("watched").toBool()) {
            seen->setProperty("watched", true);
            OrvelLiveLikeEffect *effect = seen;
            // Reads the final picture while the effect still exists; after the dispatch it is
            // gone. The frame is taken once more because the last one may fall between two ticks.
            connect(effect, &QDialog::accepted, this, [&, effect] {
                maxFrame = qMax(maxFrame, effect->shownFrame());
                lastStyle = effect->pictureLabel()->styleSheet();
                endRect = effect->pictureLabel()->geometry();
            });
        }
        // Compares with "at least" because a tick may miss frame 3 itself.
        if (leaveDuringEffect && seen->shownFrame() >= 3)
            f.controller->quitClass(); // deletes the window, and the effect with it, inside the effect's loop
    });
    watch.start();
    const QPoint target(500, 400);
    // Returns only when the effect has ended, so the timer must already be running.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::SHOW_LIKE_EFFECT),
                          OrvelLikeEffectInfo{type, target.x(), target.y()});
    watch.stop();
    // The timing is static and outlives this row. It is set ahead of the checks because a failing
    // check returns at once.
    OrvelLiveLikeEffect::setTimingForTesting(0, 0);
    QVERIFY(!seen); // destroyed once it ended
    const QList<OvRecordedCall> started = OvRecordingLiveEngine::current()->callsNamed("mixer.start");
    // An unknown type starts no sound: an empty start would end a playing voice.
    QCOMPARE(started.size(), sound.isEmpty() ? 0 : 1);
    if (!started.isEmpty()) {
        QCOMPARE(started.first().args.value(0).toString(), QCoreApplication::applicationDirPath() + sound);
        QCOMPARE(started.first().args.mid(1), (QVariantList{1, 1, 1}));
    }
    if (leaveDuringEffect) {
        // Handles pending deletions first, so that the window check does not depend on when the
        // event loop would get to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QCOMPARE(f.messenger->ofType(104).size(), 1);
        return;
    }
    QVERIFY(window);
    QCOMPARE(maxFrame, lastFrame);
    // Skipped for the unknown type, which has no pictures. For type 1 the last style names
    // :/image/trophy/trophy_15.png, matching last frame 15.
    if (lastFrame > 0)
        QCOMPARE(lastStyle, QStringLiteral("border-image: url(:/image/%1/%1_15.png);").arg(type == 1 ? "trophy" : "thumbs"));
    // The picture ends small, centred on the liked member's tile.
    // The picture ends small, centred on the liked member's tile (the effect covers the screen from 0, 0).
    QCOMPARE(endRect, QRect(target.x() - 37, target.y() - 32, 75, 64));
}

// Creates the application object that the widgets need and runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_classstates)
#include "tst_classstates.moc"
