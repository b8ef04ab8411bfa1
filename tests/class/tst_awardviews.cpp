// The award stage: its two kinds of tiles, both views' prize flights measured on screen, the
// rope, awards during a flight, the "More gifts" popup and its switch, and the real video
// controller binding the stage's tiles on the recording engine.
#include "ClassFixture.h"

#include "controller/OrvelLiveVideoController.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelLiveVideoModel.h"
#include "OvCpuVideoRender.h"
#include "view/class/prize/OrvelLiveStuPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveStuPrizeView.h"
#include "view/class/prize/OrvelLiveTeaPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveTeaPrizeView.h"
#include "view/class/prize/OrvelMorePrizeView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
// The controller test adds these two as the teacher and the student, so its expected bind strings
// end in one of these ids. The tile test uses kStudent for its record too.
const QString kTeacher = QStringLiteral("9101");
const QString kStudent = QStringLiteral("30001");

// A rectangle in screen coordinates: independent of which widget holds what.
QRect onScreen(const QWidget *w)
{
    // Mapping the widget's own origin gives screen coordinates whatever its parent is. pos() is
    // relative to the parent, so tiles and pictures with different parents could not be compared
    // by it.
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}
} // namespace

// Each test builds its own view through makeView, or its own tile or popup, and drops it at its
// end. What outlives a test is process-wide: the session singleton, the static flight time and
// what is registered with the facade. init and cleanup therefore run around every data row and put
// these back.
class tst_awardviews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tileStates_data();
    void tileStates();
    void flightLandsOnTheStudentTile_data();
    void flightLandsOnTheStudentTile();
    void awardDuringAFlight();
    void prizeWithoutPicturesChangesNothing();
    void moreGiftsSwitch_data();
    void moreGiftsSwitch();
    void popupLists_data();
    void popupLists();
    void popupToggleAndPick();
    void awardModeBindsTheStageTiles_data();
    void awardModeBindsTheStageTiles();

private:
    std::unique_ptr<OrvelLivePrizeView> makeView(bool teacher);
    QStringList engineBinds() const;

    ClassFixture fixture;
};

void tst_awardviews::initTestCase()
{
    QString error;
    QVERIFY2(fixture.startService(&error), qPrintable(error));
    QVERIFY(fixture.signIn(1));
    // Done once for the whole run. The controller test later adds both users itself and marks one
    // of them as self by the row's role.
    OrvelSessionData::instance().removeSelfUser();
}

void tst_awardviews::init()
{
    // A short flight lets the QTRY checks see the landing quickly. awardDuringAFlight replaces
    // this value with a long one, so it is set again before every row.
    OrvelLivePrizeView::setFlightTimeForTesting(60);
    // Ten ids make the popup offer 7 to 10, which popupToggleAndPick counts on when it picks by
    // row. popupLists overwrites the list, so it has to be restored here.
    OrvelSessionData::instance().setAwardIds({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
}

void tst_awardviews::cleanup()
{
    // The time is static and would otherwise outlive the view that used it. The test's local view
    // is already destroyed when cleanup runs, so tearDown comes after it.
    OrvelLivePrizeView::setFlightTimeForTesting(0);
    fixture.tearDown();
}

// The caller owns the view and may cast it to the class that the flag chose. The view is returned
// shown, because the tests read isVisible() and screen positions.
std::unique_ptr<OrvelLivePrizeView> tst_awardviews::makeView(bool teacher)
{
    std::unique_ptr<OrvelLivePrizeView> view;
    if (teacher)
        view = std::make_unique<OrvelLiveTeaPrizeView>();
    else
        view = std::make_unique<OrvelLiveStuPrizeView>();
    view->resize(1044, 649);
    view->show();
    // Only a warning: QVERIFY returns without a value on failure, which does not compile in a
    // function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("award view not exposed");
    return view;
}

// ---- tiles ----------------------------------------------------------------------------------

void tst_awardviews::tileStates_data()
{
    QTest::addColumn<bool>("teacherTile");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<bool>("inChannel");
    QTest::addColumn<bool>("cameraMuted");
    QTest::addColumn<bool>("hasMessage");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("text");   // the notice shown, empty: none
    QTest::addColumn<bool>("picture");   // the render view shows

    // Six rows for each kind of tile, and one more for the teacher tile alone, give 13 rows.
    for (bool tea : {false, true}) {
        const char *k = tea ? "teacher tile: " : "student tile: ";
        // The returned row already holds teacherTile, so the values streamed after it start at
        // joined and end with text and picture.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString::fromLatin1(k) + QLatin1String(name))) << tea; };
        row("live video") << true << true << false << false << "Ann" << "" << true;
        row("never joined beats camera off") << false << false << true << false << "Ann" << "not coming yet..." << false;
        row("left the channel") << true << false << false << false << "Ann" << "Ann already left classroom." << false;
        // cameraMuted is on as well, so the row also shows that leaving the channel wins over a
        // camera that is off. With no nickname the notice begins with the space that would follow
        // it.
        row("left, empty nickname") << true << false << true << false << "" << " already left classroom." << false;
        row("camera off") << true << true << true << false << "Ann" << "Camera is not open" << false;
        row("nickname is plain text") << true << false << false << false << "<b>Ann</b>" << "<b>Ann</b> already left classroom."
                                      << false;
    }
    // The teacher's leave notice waits while the picture stays.
    QTest::newRow("teacher tile: message keeps video") << true << true << false << false << true << "Ann" << "" << true;
}

void tst_awardviews::tileStates()
{
    QFETCH(bool, teacherTile);
    QFETCH(bool, joined);
    QFETCH(bool, inChannel);
    QFETCH(bool, cameraMuted);
    QFETCH(bool, hasMessage);
    QFETCH(QString, nickname);
    QFETCH(QString, text);
    QFETCH(bool, picture);
    OrvelUserInfo user;
    user.uid = kStudent;
    user.nickname = nickname;
    user.joined = joined;
    user.inChannel = inChannel;
    user.cameraMuted = cameraMuted;
    user.hasMessage = hasMessage;
    // Set in every row, also where hasMessage is false, so the flag alone must decide whether the
    // message counts.
    user.message = QStringLiteral("Teacher will be back soon");
    user.likeCount = 12;

    QWidget holder;
    holder.resize(500, 400);
    std::unique_ptr<OrvelLiveVideoItem> keep;
    OrvelLiveVideoItem *item = nullptr;
    QLabel *label = nullptr;
    QWidget *notice = nullptr;
    OvCpuVideoRender *render = nullptr;
    // The holder is the parent of the tile and deletes it. On the teacher tile the notice is the
    // overlay around the text; on the student tile the label is the notice itself, so one set of
    // checks serves both.
    if (teacherTile) {
        auto *tile = new OrvelLiveTeaPrizeVideoItem(&holder);
        item = tile;
        label = tile->stateLabel();
        notice = tile->overlay();
        render = tile->render();
    } else {
        auto *tile = new OrvelLiveStuPrizeVideoItem(&holder);
        item = tile;
        label = tile->stateLabel();
        notice = label;
        render = tile->render();
    }
    holder.show();
    // A state left over from before must not stick: every update redraws from the record.
    OrvelUserInfo before;
    before.uid = kStudent;
    item->updateUserInfo(before);
    item->setAudioLevel(80);
    item->updateUserInfo(user);

    // The student's tile hides its picture; the teacher's covers it with the notice.
    QCOMPARE(render->isVisibleTo(&holder) && !(teacherTile && notice->isVisibleTo(&holder)), picture);
    // isVisibleTo asks whether the notice would show if the holder did, so the result does not
    // depend on the window really being on screen.
    QCOMPARE(notice->isVisibleTo(&holder), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(label->text(), text);
    // Together with the "<b>Ann</b>" row this keeps a nickname from being rendered as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(item->userInfo().nickname, nickname);
    QVERIFY(item->renderView());
    if (!teacherTile) {
        auto *tile = static_cast<OrvelLiveStuPrizeVideoItem *>(item);
        QCOMPARE(tile->nameLabel()->text(), nickname);
        QCOMPARE(tile->likeLabel()->text(), QStringLiteral("12"));
    }
}

// ---- flights --------------------------------------------------------------------------------

void tst_awardviews::flightLandsOnTheStudentTile_data()
{
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("prize");
    for (bool teacher : {false, true}) {
        // Prizes 1 and 2 each have a landing place of their own, 5 stands for the common one, and
        // 7 adds the fixed size of a more gift.
        for (const char *id : {"1", "2", "5", "7"})
            QTest::newRow(qPrintable(QStringLiteral("%1 view, prize %2").arg(teacher ? "teacher" : "student", id)))
                << teacher << QString::fromLatin1(id);
    }
}

void tst_awardviews::flightLandsOnTheStudentTile()
{
    QFETCH(bool, teacher);
    QFETCH(QString, prize);
    auto view = makeView(teacher);
    // The two student items have different types, so one branch is cast to QWidget to give the
    // conditional a common type.
    QWidget *tileWidget = teacher ? static_cast<QWidget *>(static_cast<OrvelLiveTeaPrizeView *>(view.get())->studentItem())
                                  : static_cast<OrvelLiveStuPrizeView *>(view.get())->studentItem();
    view->showPrize(prize);
    // The flight must have begun when showPrize returns. Otherwise the wait below could pass at
    // once, before anything had moved.
    QVERIFY(view->isFlying());
    QTRY_VERIFY(!view->isFlying());
    QLabel *picture = view->prizePicture();
    QVERIFY(picture);
    QVERIFY(picture->isVisible());

    const QRect tile = onScreen(tileWidget);
    const QRect got = onScreen(picture);
    // Centred across the tile. For example, a tile at x 800 that is 200 wide and a picture 160
    // wide give 800 + 100 - 80 = 820.
    QCOMPARE(got.x(), tile.x() + tile.width() / 2 - got.width() / 2);
    // QRect::bottom() is top + height - 1, so the real lower edge is written out for prize 1: with
    // a tile top of 300 and a picture 120 high, the picture starts at 230. Prize 2 compares
    // bottom() with bottom(), where the missing pixel cancels out.
    if (prize == QLatin1String("1"))
        QCOMPARE(got.top() + got.height(), tile.top() + 50); // lower edge 50 px below the tile's top
    else if (prize == QLatin1String("2"))
        QCOMPARE(got.bottom(), tile.bottom());                // at the tile's bottom edge
    else
        QCOMPARE(got.top(), tile.top() + tile.height() / 2 - 20);
    if (prize == QLatin1String("7")) {
        // A more gift flies at one size whatever its file's size.
        QCOMPARE(got.size(), QSize(160, 160));
        // Guards the check above: if the file itself were 160 by 160, that check would pass
        // without any scaling.
        QVERIFY(QPixmap(QStringLiteral(":/image/class/award/7_big.png")).size() != QSize(160, 160));
    }
    QLabel *rope = view->ropePicture();
    // The rope belongs to prize 2 alone; for the others the pointer must be null, not just a
    // hidden label.
    QCOMPARE(rope != nullptr, prize == QLatin1String("2"));
    if (rope) {
        const QRect r = onScreen(rope);
        QCOMPARE(r.center().x(), got.center().x());
        QCOMPARE(r.top(), got.top() - 30);
        QVERIFY(rope->isVisible());
    }
}

void tst_awardviews::awardDuringAFlight()
{
    auto view = makeView(true);
    auto *teacherView = static_cast<OrvelLiveTeaPrizeView *>(view.get());
    QSignalSpy sent(view.get(), &OrvelLivePrizeView::onClassPrize);
    // Long enough that the checks below all run while the medal is still in the air. It has to be
    // set before showPrize starts the flight.
    OrvelLivePrizeView::setFlightTimeForTesting(60000);
    view->showPrize(QStringLiteral("2"));
    // QPointer turns null when the label is deleted, which is how the removal is seen further
    // down.
    QPointer<QLabel> medal = view->prizePicture();
    // A second award while the medal flies: sent on, not shown.
    QTest::mouseClick(teacherView->prizeButton(QStringLiteral("5")), Qt::LeftButton);
    // The button only sends the award on through the signal; showing it is a separate showPrize
    // call, made here by the test.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("5"));
    view->showPrize(QStringLiteral("5"));
    QCOMPARE(view->prizePicture(), medal.data());
    QCOMPARE(view->lastPrize(), QStringLiteral("2"));

    // This shortens the next flight only. The medal's animation keeps the 60000 it started with,
    // so it is moved to that time to make it end.
    OrvelLivePrizeView::setFlightTimeForTesting(60);
    view->findChild<QPropertyAnimation *>()->setCurrentTime(60000); // let the medal land
    QTRY_VERIFY(!view->isFlying());
    QPointer<QLabel> rope = view->ropePicture();
    QVERIFY(rope);
    // The next award removes the medal and its rope.
    view->showPrize(QStringLiteral("5"));
    // Waits with the event loop running, so a deletion that is only posted also gets done. The
    // rope must go with its medal, or it would hang above the next prize.
    QTRY_VERIFY(!medal && !rope);
    QCOMPARE(view->lastPrize(), QStringLiteral("5"));
    QVERIFY(view->prizePicture());
}

void tst_awardviews::prizeWithoutPicturesChangesNothing()
{
    auto view = makeView(false);
    view->showPrize(QStringLiteral("3"));
    // Prize 3 has to land first. During a flight a new award is not shown anyway, and the ids
    // below would then prove nothing.
    QTRY_VERIFY(!view->isFlying());
    QLabel *flower = view->prizePicture();
    // "07" and "../1" are near misses: 7 and 1 have pictures, but an id must match exactly as
    // written. Each id must leave the flight state, the picture and the last prize as they were.
    for (const char *id : {"21", "99", "abc", "", "-1", "07", "../1"}) {
        view->showPrize(QString::fromLatin1(id));
        QVERIFY2(!view->isFlying(), id);
        QCOMPARE(view->prizePicture(), flower);
        QCOMPARE(view->lastPrize(), QStringLiteral("3"));
    }
}

// ---- more gifts -----------------------------------------------------------------------------

void tst_awardviews::moreGiftsSwitch_data()
{
    QTest::addColumn<bool>("popupOpen");
    QTest::addColumn<QString>("onStage");
    QTest::addColumn<bool>("pictureStays");
    // Removal takes both conditions, an open popup and a more gift on the stage. Each of the two
    // rows that keep the picture lacks one of them.
    QTest::newRow("popup closed, more gift stays") << false << "7" << true;
    QTest::newRow("popup open, more gift removed") << true << "7" << false;
    QTest::newRow("popup open, built-in prize stays") << true << "2" << true;
}

void tst_awardviews::moreGiftsSwitch()
{
    QFETCH(bool, popupOpen);
    QFETCH(QString, onStage);
    QFETCH(bool, pictureStays);
    auto view = makeView(true);
    auto *teacherView = static_cast<OrvelLiveTeaPrizeView *>(view.get());
    view->showPrize(onStage);
    // Waits for the landing, so that the switch is tried on a prize at rest.
    QTRY_VERIFY(!view->isFlying());
    QPointer<QLabel> picture = view->prizePicture();
    if (popupOpen)
        QTest::mouseClick(teacherView->moreButton(), Qt::LeftButton);
    QCOMPARE(teacherView->morePrizeView()->isVisible(), popupOpen);

    teacherView->setMoreGiftsEnabled(false);
    QVERIFY(!teacherView->moreButton()->isVisible());
    QVERIFY(!teacherView->morePrizeView()->isVisible());
    QCOMPARE(teacherView->moreButton()->isChecked(), popupOpen); // keeps its checked state
    // deleteLater works only once its event is delivered, and the test has not gone back to the
    // event loop since the switch. Without this the pointer could still be set for a picture that
    // is already due to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!picture.isNull(), pictureStays);

    teacherView->setMoreGiftsEnabled(true);
    QVERIFY(teacherView->moreButton()->isVisible());
    // Awards go on after a removal.
    view->showPrize(QStringLiteral("8"));
    QTRY_VERIFY(!view->isFlying());
    QCOMPARE(view->lastPrize(), QStringLiteral("8"));
}

void tst_awardviews::popupLists_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("offered");
    // Both ends are included: range(7, 10) gives four ids.
    auto range = [](int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QString::number(i);
        return list;
    };
    QTest::newRow("10 ids") << range(1, 10) << range(7, 10);
    QTest::newRow("15 ids") << range(1, 15) << range(7, 15);
    // With 12 ids the popup stops at 10 although 11 and 12 are in the list; with 15 it goes on to
    // 15.
    QTest::newRow("12 ids") << range(1, 12) << range(7, 10);
    QTest::newRow("8 ids: just those") << range(1, 8) << range(7, 8);
    QTest::newRow("6 ids") << range(1, 6) << QStringList();
    QStringList odd = range(1, 10);
    // Indexes count from 0, so these replace "8" and "9". The list still has ten entries, and of 7
    // to 10 only 7 and 10 remain.
    odd[7] = QStringLiteral("99");
    odd[8] = QStringLiteral("../7");
    QTest::newRow("ids without pictures left out") << odd << QStringList{"7", "10"};
}

void tst_awardviews::popupLists()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, offered);
    // The ids go in before the popup is built, because its list is read straight after
    // construction.
    OrvelSessionData::instance().setAwardIds(ids);
    OrvelMorePrizeView popup;
    QCOMPARE(popup.offeredIds(), offered);
    for (int i = 0; i < popup.list()->count(); ++i)
        QVERIFY(!popup.list()->item(i)->icon().isNull());
}

void tst_awardviews::popupToggleAndPick()
{
    auto view = makeView(true);
    auto *teacherView = static_cast<OrvelLiveTeaPrizeView *>(view.get());
    OrvelMorePrizeView *popup = teacherView->morePrizeView();
    QPushButton *more = teacherView->moreButton();
    QSignalSpy sent(view.get(), &OrvelLivePrizeView::onClassPrize);
    QTest::mouseClick(more, Qt::LeftButton);
    QVERIFY(popup->isVisible());
    QVERIFY(more->isChecked());
    // Above the button, centred on it.
    const QRect b = onScreen(more);
    const QRect p = onScreen(popup);
    // A gap of 10 px: a button at y 600 and a popup 120 high put the popup at y 470.
    QCOMPARE(p.y(), b.y() - p.height() - 10);
    QCOMPARE(p.x(), b.x() + b.width() / 2 - p.width() / 2);

    // Row 2 is the third entry of 7, 8, 9, 10, given the ten ids set in init.
    QListWidgetItem *nine = popup->list()->item(2);
    // visualItemRect is in the viewport's coordinates, so the click has to go to the viewport and
    // not to the list widget.
    QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->visualItemRect(nine).center());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("9"));

    // Closing by the popup's own button must also uncheck the "More" button, or the next press on
    // it would uncheck it instead of opening the popup.
    QTest::mouseClick(popup->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QVERIFY(!more->isChecked());
    QTest::mouseClick(more, Qt::LeftButton);
    QTest::mouseClick(more, Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QVERIFY(!more->isChecked());

    // The mode choice reports every change.
    QSignalSpy modes(view.get(), &OrvelLivePrizeView::onClassModeChange);
    // A change made in code and one made at the combo must both emit the signal, once each and in
    // this order.
    view->setMode(2);
    teacherView->modeCombo()->setCurrentIndex(0);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.at(0).at(0).toInt(), 2);
    QCOMPARE(modes.at(1).at(0).toInt(), 0);
}

// ---- with the video controller --------------------------------------------------------------

QStringList tst_awardviews::engineBinds() const
{
    // Turns the recorded calls into short texts such as "setupRemoteVideo:view,30001" or
    // "setupLocalVideo:null", in the order they were made.
    QStringList list;
    for (const OvRecordedCall &call : OvRecordingLiveEngine::current()->calls()) {
        if (call.name != QLatin1String("setupLocalVideo") && call.name != QLatin1String("setupRemoteVideo"))
            continue;
        QStringList args;
        // A view pointer is reduced to "view" or "null", so the expected texts need no addresses;
        // other arguments are written as they are.
        for (const QVariant &a : call.args)
            args << (a.userType() == qMetaTypeId<IOvLiveVideoView *>() ? (a.value<IOvLiveVideoView *>() ? "view" : "null")
                                                                        : a.toString());
        list << call.name + QLatin1Char(':') + args.join(QLatin1Char(','));
    }
    return list;
}

void tst_awardviews::awardModeBindsTheStageTiles_data()
{
    // Role 0 is the teacher and 1 the student, the same values that add() stores in the records.
    QTest::addColumn<int>("ownRole");
    QTest::newRow("student's stage") << 1;
    QTest::newRow("teacher's stage") << 0;
}

void tst_awardviews::awardModeBindsTheStageTiles()
{
    QFETCH(int, ownRole);
    // The factory is installed before the engine type is set and before anything binds, since
    // engineBinds reads its calls from the recording engine.
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("c1"));
    session.setInClass(true);
    session.setClassMode(1);
    OrvelClassMaterial material;
    material.mid = QStringLiteral("m1");
    session.setClassMaterial(QStringLiteral("c1"), material);
    auto add = [&](const QString &uid, int role, const QString &name) {
        OrvelUserInfo user;
        user.uid = uid;
        user.role = role;
        user.nickname = name;
        // Exactly one of the two users is self. That one must be bound as local video and the
        // other as remote, which is what the two rows swap.
        user.isSelf = role == ownRole;
        user.joined = true;
        user.inChannel = true;
        user.likeCount = role == 1 ? 4 : 0;
        session.addUser(user);
    };
    add(kTeacher, 0, QStringLiteral("Alma Reyes"));
    add(kStudent, 1, QStringLiteral("Lily Chen"));
    OrvelAppFacade &facade = OrvelAppFacade::instance();
    // Messenger, models and controller are all registered before the view enters the mode, because
    // entering it is what must reach the controller and make it bind the tiles.
    fixture.messenger = new RecordingMessenger(&fixture.log);
    facade.registerController(fixture.messenger);
    facade.registerModel(new OrvelLiveVideoModel(OrvelViewIds::LIVE_VIDEO));
    facade.registerModel(new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE));
    auto *controller = new OrvelLiveVideoController();
    facade.registerController(controller);

    auto view = makeView(ownRole == 0);
    view->enterMode();
    QVERIFY(view->isActive());
    const QStringList binds = engineBinds();
    // The remote side is whoever is not self: on the teacher's stage the expected text is
    // "setupRemoteVideo:view,30001". The local bind carries no uid.
    const QString remote = ownRole == 0 ? kStudent : kTeacher;
    QVERIFY2(binds.contains(QStringLiteral("setupRemoteVideo:view,%1").arg(remote)), qPrintable(binds.join(' ')));
    QVERIFY2(binds.contains(QStringLiteral("setupLocalVideo:view")), qPrintable(binds.join(' ')));
    // The flag picks the seat, not the viewer: false is the teacher's tile and true the student's,
    // on both stages.
    QCOMPARE(view->getVideoItem(false)->userInfo().uid, kTeacher);
    QCOMPARE(view->getVideoItem(true)->userInfo().uid, kStudent);
    QCOMPARE(controller->videoItemOf(kStudent), view->getVideoItem(true));
    if (ownRole == 0) {
        auto *teacherView = static_cast<OrvelLiveTeaPrizeView *>(view.get());
        QCOMPARE(teacherView->rankName()->text(), QStringLiteral("Lily Chen"));
        QCOMPARE(teacherView->rankLikes()->text(), QStringLiteral("4"));
    } else {
        auto *studentView = static_cast<OrvelLiveStuPrizeView *>(view.get());
        QCOMPARE(studentView->teacherNameLabel()->text(), QStringLiteral("Alma Reyes"));
        QCOMPARE(studentView->studentItem()->likeLabel()->text(), QStringLiteral("4"));
    }

    // Drops the binds made on entering, so the next list holds only what leaving the mode causes.
    OvRecordingLiveEngine::current()->clearCalls();
    view->leaveMode();
    const QStringList unbinds = engineBinds();
    QVERIFY2(unbinds.contains(QStringLiteral("setupRemoteVideo:null,%1").arg(remote)), qPrintable(unbinds.join(' ')));
    QVERIFY2(unbinds.contains(QStringLiteral("setupLocalVideo:null")), qPrintable(unbinds.join(' ')));
    // The controller must forget the tile when the mode is left. The view is destroyed at the end
    // of this function while the controller is still registered, and a kept pointer would dangle.
    QCOMPARE(controller->videoItemOf(kStudent), nullptr);
}

// Creates the application object that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_awardviews)
#include "tst_awardviews.moc"
