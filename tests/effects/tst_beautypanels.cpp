/*
 * Builds the beauty and sticker models and controllers anew for each test row, then clicks the
 * buttons of the panels or hands a message to the sticker controller. A choice for the own picture
 * must end as an engine call and a changed model, and a filter choice as a save at the service
 * too. A sticker picked for a student must end as a message and leave the own state alone. The
 * tests therefore compare engine calls, model state and outgoing traffic together, so that an
 * effect in the wrong place fails as well.
 */
#include "ClassFixture.h"

#include "controller/OrvelFaceNamaController.h"
#include "controller/OrvelStickerNamaController.h"
#include "model/OrvelFaceNamaModel.h"
#include "model/OrvelStickerNamaModel.h"
#include "utils/OrvelMessageType.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include <QPushButton>

// The beauty and sticker panels with their controllers and models: the recording live engine, the
// stand-in service for the filter saves, and a recorder in place of the messaging hub.
using OrvelMessageType::IM_STICKER;

namespace {
const QString kStudent = QStringLiteral("30001");
const QString kOtherStudent = QStringLiteral("30002");

// Keeps the order in which the engine recorded the calls. When no recording engine exists the list
// is empty, the same answer as for an engine without such a call, so tests that expect one check
// the count before they read it.
QList<OvRecordedCall> engineCalls(const QString &name)
{
    QList<OvRecordedCall> found;
    if (OvRecordingLiveEngine *engine = OvRecordingLiveEngine::current()) {
        for (const OvRecordedCall &call : engine->calls()) {
            if (call.name == name)
                found << call;
        }
    }
    return found;
}

// Repeated saves stay in the list, so comparing it with a list of one name checks the name and the
// number of requests; a second save of Cool would give Cool, Cool.
QStringList savedFilters(const StandInService &standin)
{
    QStringList names;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcTeacher/saveFaceBeautySelected")))
        names << r.field(QStringLiteral("filter_name"));
    return names;
}
} // namespace

// Rows share no models: bundle type -1 and item none_filter are the untouched start values, and
// the cases that must not change the own sticker compare with them.
class TestBeautyPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelChecksTheAppliedFilter_data();
    void panelChecksTheAppliedFilter();
    void filterClickAppliesAndSaves_data();
    void filterClickAppliesAndSaves();
    void secondClickWhileSavingIsRefused();

    void stickerPick_data();
    void stickerPick();
    void receivedStickerOnlyFromTheTeacher_data();
    void receivedStickerOnlyFromTheTeacher();
    void resetSticker_data();
    void resetSticker();

private:
    ClassFixture f;
    // These four are valid between init and cleanup only. They are handed to the facade, and this
    // class never deletes them.
    OrvelFaceNamaModel *beauty = nullptr;
    OrvelStickerNamaModel *stickers = nullptr;
    OrvelFaceNamaController *beautyController = nullptr;
    OrvelStickerNamaController *stickerController = nullptr;
};

void TestBeautyPanels::initTestCase()
{
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void TestBeautyPanels::init()
{
    QVERIFY(f.signIn(OrvelRole::TEACHER));
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelAppFacade &facade = OrvelAppFacade::instance();
    beauty = new OrvelFaceNamaModel(QStringLiteral("orvel_beauty"));
    stickers = new OrvelStickerNamaModel(QStringLiteral("orvel_sticker"));
    facade.registerModel(beauty);
    facade.registerModel(stickers);
    f.messenger = new RecordingMessenger(&f.log);
    facade.registerController(f.messenger);
    beautyController = new OrvelFaceNamaController(QStringLiteral("orvel_beauty"));
    stickerController = new OrvelStickerNamaController(QStringLiteral("orvel_sticker"));
    facade.registerController(beautyController);
    facade.registerController(stickerController);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("5000500"));
    session.setInClass(true);
    // Both are known to the session as students, which lets a message from kStudent be judged by
    // this role and not by the one it declares.
    for (const QString &uid : {kStudent, kOtherStudent}) {
        OrvelUserInfo member;
        member.uid = uid;
        member.role = OrvelRole::STUDENT;
        session.addUser(member);
    }
}

void TestBeautyPanels::cleanup()
{
    f.tearDown();
    beauty = nullptr;
    stickers = nullptr;
    beautyController = nullptr;
    stickerController = nullptr;
}

void TestBeautyPanels::panelChecksTheAppliedFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("checked");
    // A null name means that setFilter is not called, so this row shows the panel over a model in
    // its first state.
    QTest::newRow("before any configuration") << QString() << QString();
    QTest::newRow("NoFilter") << QStringLiteral("NoFilter") << QStringLiteral("NoFilter");
    QTest::newRow("Cool") << QStringLiteral("Cool") << QStringLiteral("Cool");
    QTest::newRow("a name of no filter") << QStringLiteral("Sepia") << QString();
}

void TestBeautyPanels::panelChecksTheAppliedFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, checked);
    if (!filter.isNull())
        beauty->setFilter(filter);
    // Made with new because the panel deletes itself when closed; on the stack it would be
    // destroyed twice. It takes the checked filter from the model while it is built, so the model
    // is set first.
    auto *panel = new OrvelFaceNamaWidget;
    QCOMPARE(panel->selectedFilter(), checked);
    QCOMPARE(panel->size(), QSize(335, 305));
    QPointer<OrvelFaceNamaWidget> guard(panel);
    QSignalSpy closed(panel, &OrvelFaceNamaWidget::sigClose);
    panel->show();
    panel->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QCOMPARE(closed.count(), 1);
    // The object may go only when control is back in the event loop, which this macro keeps
    // running until the QPointer turns null.
    QTRY_VERIFY(!guard); // deletes itself
}

void TestBeautyPanels::filterClickAppliesAndSaves_data()
{
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("index");
    QTest::newRow("Cool after NoFilter") << QStringLiteral("NoFilter") << QStringLiteral("Cool") << 4;
    QTest::newRow("Peach after nothing") << QString() << QStringLiteral("Peach") << 3;
    QTest::newRow("the same filter again") << QStringLiteral("Natural") << QStringLiteral("Natural") << 1;
    QTest::newRow("back to NoFilter") << QStringLiteral("Bright") << QStringLiteral("NoFilter") << 0;
}

void TestBeautyPanels::filterClickAppliesAndSaves()
{
    QFETCH(QString, applied);
    QFETCH(QString, click);
    QFETCH(int, index);
    // As the class fills it: disabled, levels of the configuration.
    OvLiveBeautyParams start;
    start.levels.insert(QStringLiteral("filter_level"), 0.8f);
    start.levels.insert(QStringLiteral("blur_level"), 4.5f);
    beauty->setBeautyParams(start);
    if (!applied.isNull())
        beauty->setFilter(applied);
    OrvelFaceNamaWidget panel;
    panel.filterButton(click)->click();

    // Setting up the model and building the panel must not call the engine, so the one call found
    // here comes from the click.
    const QList<OvRecordedCall> calls = engineCalls(QStringLiteral("setBeautyParams"));
    QCOMPARE(calls.size(), 1);
    // The click changes the filter index in the model's parameters and passes the rest on: in the
    // Cool row the engine gets index 4, still disabled, with filter_level 0.8 and blur_level 4.5
    // as set above.
    const auto sent = calls.first().args.value(0).value<OvLiveBeautyParams>();
    QCOMPARE(sent.filterIndex, index);
    QCOMPARE(sent.enabled, false);
    QCOMPARE(sent.levels, start.levels);
    QCOMPARE(beauty->getFilter(), click);
    QCOMPARE(panel.selectedFilter(), click);
    // Checked before anything waits: the save is pending as soon as click returns, and its answer
    // can only be handled once the event loop runs below.
    QVERIFY(beautyController->isSavePending());
    QTRY_COMPARE_WITH_TIMEOUT(savedFilters(f.standin), QStringList{click}, 15000);
    // The request is recorded at the service before its answer is back here, so the end of the
    // save needs its own wait.
    QTRY_VERIFY_WITH_TIMEOUT(!beautyController->isSavePending(), 15000);
}

// A held save keeps the controller in its pending state for as long as the test needs, so the
// refusal of a second click does not depend on timing.
void TestBeautyPanels::secondClickWhileSavingIsRefused()
{
    QVERIFY(f.standin.setFault(QJsonObject{{"path", ClassFixture::apiPath(QStringLiteral("/PcTeacher/saveFaceBeautySelected"))},
                                           {"hang", true}}));
    beauty->setFilter(QStringLiteral("NoFilter"));
    auto *panel = new OrvelFaceNamaWidget;
    panel->filterButton(QStringLiteral("Bright"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(savedFilters(f.standin).size(), 1, 15000); // the save is held at the service
    // This click must leave no trace: the button's own change of its checked state has to be taken
    // back too, which selectedFilter shows below.
    panel->filterButton(QStringLiteral("Peach"))->click();
    // The engine and the model keep the first choice, and so does the panel.
    QCOMPARE(engineCalls(QStringLiteral("setBeautyParams")).size(), 1);
    QCOMPARE(beauty->getFilter(), QStringLiteral("Bright"));
    QCOMPARE(beauty->getBeautyParams().filterIndex, int(OV_BEAUTY_BRIGHT));
    QCOMPARE(panel->selectedFilter(), QStringLiteral("Bright"));
    panel->close();
    // A panel opened again shows the applied filter.
    auto *again = new OrvelFaceNamaWidget;
    QCOMPARE(again->selectedFilter(), QStringLiteral("Bright"));
    // Once the save has answered, a click applies again.
    QVERIFY(f.standin.releaseHangs());
    // A click made while the save is still pending would be refused, so the next one has to wait
    // for this.
    QTRY_VERIFY_WITH_TIMEOUT(!beautyController->isSavePending(), 15000);
    // Forgets the requests recorded so far; without it the list below would be Bright, Peach.
    QVERIFY(f.standin.reset());
    again->filterButton(QStringLiteral("Peach"))->click();
    QCOMPARE(engineCalls(QStringLiteral("setBeautyParams")).size(), 2);
    QCOMPARE(beauty->getFilter(), QStringLiteral("Peach"));
    QTRY_COMPARE_WITH_TIMEOUT(savedFilters(f.standin), QStringList{QStringLiteral("Peach")}, 15000);
    again->close();
}

void TestBeautyPanels::stickerPick_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("applied"); // else sent
    QTest::newRow("own tile, cat") << StandInService::teacher().id << "btnCat" << "cat" << true;
    QTest::newRow("own tile, none") << StandInService::teacher().id << "btnNoneFilter" << "none_filter" << true;
    QTest::newRow("student's tile, tiger") << kStudent << "btnTiger" << "tiger" << false;
    QTest::newRow("student's tile, fire engine") << kStudent << "btnFireEngine" << "fire_engine" << false;
}

void TestBeautyPanels::stickerPick()
{
    QFETCH(QString, target);
    QFETCH(QString, button);
    QFETCH(QString, id);
    QFETCH(bool, applied);
    OrvelStickerNamaWidget panel(target);
    QCOMPARE(panel.selectedSticker(), QStringLiteral("none_filter"));
    QCOMPARE(stickerController->panel(), &panel);
    panel.show();
    panel.findChild<QPushButton *>(button)->click();
    QCOMPARE(panel.selectedSticker(), id);
    QVERIFY(panel.isHidden());
    const QList<OvRecordedCall> calls = engineCalls(QStringLiteral("setSticker"));
    const QList<SentMessage> sent = f.messenger->ofType(IM_STICKER);
    if (applied) {
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args, (QVariantList{0, id}));
        QCOMPARE(stickers->getBundleType(), 0);
        QCOMPARE(stickers->getBundleItem(), id);
        QVERIFY(sent.isEmpty());
    } else {
        QVERIFY(calls.isEmpty());
        QCOMPARE(stickers->getBundleType(), -1);
        QCOMPARE(stickers->getBundleItem(), QStringLiteral("none_filter"));
        QCOMPARE(sent.size(), 1);
        // The receiver is empty although the panel was opened for one student, and the data carry
        // just the type and the item.
        QCOMPARE(sent.first().to, QString());
        QCOMPARE(sent.first().data, (QVariantMap{{"bundleType", 0}, {"bundleItem", id}}));
    }
    // Closing only hides; the panel keeps its choice.
    panel.show();
    panel.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.selectedSticker(), id);
}

void TestBeautyPanels::receivedStickerOnlyFromTheTeacher_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("declaredRole");
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("item");
    const QVariantMap cat{{"bundleType", 0}, {"bundleItem", "cat"}};
    // A sender known to the session is judged by the role held there: 30001 is a student, so
    // declaring 0 does not help. For an unknown sender the declared role decides: 777 with 2 is
    // accepted, 888 with 1 is refused. An empty sender is refused even with 2.
    QTest::newRow("class teacher") << QStringLiteral("9001") << 0 << cat << true << "cat";
    QTest::newRow("administrator's tool") << QStringLiteral("777") << 2 << cat << true << "cat";
    QTest::newRow("student of the class") << kStudent << 1 << cat << false << "";
    QTest::newRow("student declaring teacher") << kStudent << 0 << cat << false << "";
    QTest::newRow("stranger declaring student") << QStringLiteral("888") << 1 << cat << false << "";
    QTest::newRow("no sender") << QString() << 2 << cat << false << "";
    // A missing item is no reason to refuse: it reaches the engine and the model as an empty
    // string, with type 0.
    QTest::newRow("teacher, no item") << QStringLiteral("9001") << 0 << QVariantMap{{"bundleType", 0}} << true << "";
    QTest::newRow("teacher, none_filter") << QStringLiteral("9001") << 0 << QVariantMap{{"bundleType", 0}, {"bundleItem", "none_filter"}}
                                          << true << "none_filter";
}

void TestBeautyPanels::receivedStickerOnlyFromTheTeacher()
{
    QFETCH(QString, sender);
    QFETCH(int, declaredRole);
    QFETCH(QVariantMap, data);
    QFETCH(bool, applied);
    QFETCH(QString, item);
    // This member is a student; the class's teacher is another member.
    OrvelUserInfo teacher;
    teacher.uid = QStringLiteral("9001");
    teacher.role = OrvelRole::TEACHER;
    OrvelSessionData::instance().addUser(teacher);
    QVERIFY(stickerController->isHandleMessage(IM_STICKER));
    QVERIFY(!stickerController->isHandleMessage(IM_STICKER - 1));
    stickerController->onRcvMessage(IM_STICKER, data, {{"userId", sender}, {"userType", declaredRole}});
    const QList<OvRecordedCall> calls = engineCalls(QStringLiteral("setSticker"));
    if (applied) {
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args, (QVariantList{0, item}));
        QCOMPARE(stickers->getBundleItem(), item);
        QCOMPARE(stickers->getBundleType(), 0);
    } else {
        QVERIFY(calls.isEmpty());
        QCOMPARE(stickers->getBundleType(), -1);
    }
    // Applying a received sticker must not send it on, or messages would go round between members.
    QVERIFY(f.messenger->sent.isEmpty());
}

void TestBeautyPanels::resetSticker_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("own");
    QTest::newRow("own panel") << StandInService::teacher().id << true;
    QTest::newRow("student's panel") << kStudent << false;
}

void TestBeautyPanels::resetSticker()
{
    QFETCH(QString, target);
    QFETCH(bool, own);
    OrvelStickerNamaWidget panel(target);
    panel.findChild<QPushButton *>(QStringLiteral("btnRabbit"))->click();
    // Counted after the click, so only the reset is measured. For the own panel the engine calls
    // go from 1 to 2 and no message is added; for a student's panel the messages go from 1 to 2
    // and the engine calls stay at 0.
    const int sentBefore = f.messenger->sent.size();
    const int callsBefore = engineCalls(QStringLiteral("setSticker")).size();
    panel.hide();
    panel.resetSticker();
    QCOMPARE(panel.selectedSticker(), QStringLiteral("none_filter"));
    QVERIFY(panel.isHidden()); // its visibility stays
    if (own) {
        QCOMPARE(engineCalls(QStringLiteral("setSticker")).size(), callsBefore + 1);
        QCOMPARE(engineCalls(QStringLiteral("setSticker")).last().args, (QVariantList{0, QStringLiteral("none_filter")}));
        QCOMPARE(stickers->getBundleItem(), QStringLiteral("none_filter"));
        QCOMPARE(f.messenger->sent.size(), sentBefore);
    } else {
        QCOMPARE(engineCalls(QStringLiteral("setSticker")).size(), callsBefore);
        QCOMPARE(f.messenger->sent.size(), sentBefore + 1);
        QCOMPARE(f.messenger->sent.last().data, (QVariantMap{{"bundleType", 0}, {"bundleItem", "none_filter"}}));
    }
}

QTEST_MAIN(TestBeautyPanels)
#include "tst_beautypanels.moc"
