// The video areas against the real video controller and the recording live engine: tile heights
// by column width, the held page picture on resize, which engine calls attach and detach make,
// the full view's way back and the student's name and likes, and the normal page's cut and
// restore with the teacher's picture moving between the column and the teacher full view.
#include "app/OrvelAppFacade.h"
#include "controller/OrvelLiveVideoController.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelLiveVideoModel.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/class/full/OrvelLiveFullVideoItem.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/normal/video/OrvelLiveTeaFullView.h"
#include "view/class/normal/video/OrvelNormalLiveVideoItem.h"
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"
#include "view/component/OrvelElidedLabel.h"

#include "OvCpuVideoRender.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingLiveEngine.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Session records and lookups share this uid: setUp puts it on the teacher's record, and targets()
// compares it with the uid argument of recorded remote calls.
const QString kTeacher = QStringLiteral("9101");
const QString kStudent = QStringLiteral("30001");

// Where the engine draws a member's video last: "local", "remote:<uid>", with the view.
struct Target
{
    // Holds "local" or plain "remote". The uid is not kept, because targets() has already filtered
    // by it.
    QString what;
    // A null view stands for an unbind: the engine was told to stop drawing this member.
    IOvLiveVideoView *view = nullptr;
};
} // namespace

// The session, the facade and the engine manager are process-wide singletons, so a test fills them
// through setUp and cleanup empties them again before the next data row or test runs.
class tst_videoareas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tileHeights_data();
    void tileHeights();
    void resizeWhileCutRescalesTheHeldPicture();
    void pictureReleasedWhenTheCutEnds();
    void attachBindsOwnAndOtherDetachUnbinds();
    void noControllerNoBinding();
    void fullViewWayBackOnlyForTheTeacher_data();
    void fullViewWayBackOnlyForTheTeacher();
    void fullViewNamesTheStudent();
    void cutAndRestoreOnTheNormalPage();

private:
    // Called by the test body rather than by init, because the role and class mode differ per test
    // and one test needs to run without a controller.
    void setUp(int ownRole, int classMode = 0);
    QList<Target> targets(const QString &uid) const;

    // Created by setUp and handed to the facade, so this is a plain reference and is not deleted
    // here. It stays null in a test that skips setUp.
    OrvelLiveVideoController *controller = nullptr;
};

void tst_videoareas::init()
{
    // A player that does nothing keeps the controller from making sounds during the run. cleanup
    // puts an empty function back.
    OrvelLiveVideoController::setSoundPlayerForTesting([](const QString &) {});
}

void tst_videoareas::cleanup()
{
    // The ping thread gets up to ten seconds to finish while the controller still exists. Tearing
    // the facade down first would pull the controller away from a running thread.
    if (controller)
        controller->getPingThread()->wait(10000);
    // Cleared so that the null check above also holds after a test that makes no controller.
    controller = nullptr;
    OrvelAppFacade::instance().destroy();
    // Objects released with deleteLater normally wait for an event loop, and none runs between
    // tests. They are flushed here while the session still has its users, and again below once the
    // users are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setInClass(false);
    session.setClassId(QString());
    session.setClassMode(0);
    session.removeOtherUsers();
    session.removeSelfUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // targets() counts calls from the start of a recording, so a test that expects exactly one
    // call needs an engine of its own. The factory is emptied before the engine is released.
    OvLiveEngineManager::instance().setEngineFactoryForTesting({});
    OvLiveEngineManager::instance().releaseLiveEngine();
    OrvelLiveVideoController::setSoundPlayerForTesting({});
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
}

// Builds a class as seen by ownRole: a teacher and a student record, an extra own record for an
// observer, then the models and the controller. The recording factory goes in before the
// controller and the views exist, so the engine they reach is the recording one.
void tst_videoareas::setUp(int ownRole, int classMode)
{
    OrvelHelper::setRoleTypeForTesting(ownRole);
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("c1"));
    session.setInClass(true);
    session.setClassMode(classMode);
    session.setTencentKeys({QStringLiteral("tok"), QStringLiteral("mk2")});
    OrvelUserInfo teacher;
    teacher.uid = kTeacher;
    teacher.role = OrvelRole::TEACHER;
    teacher.nickname = QStringLiteral("Alma Reyes");
    // One record has to be the viewer's own. It is this one for a teacher and the student's for a
    // student; for an observer neither matches, and a third record is added below.
    teacher.isSelf = ownRole == OrvelRole::TEACHER;
    // The student's and observer's records keep their default values for these two flags.
    teacher.joined = teacher.inChannel = true;
    session.addUser(teacher);
    OrvelUserInfo student;
    student.uid = kStudent;
    student.role = OrvelRole::STUDENT;
    // The markup is deliberate: fullViewNamesTheStudent expects these characters to appear
    // literally instead of turning into bold text.
    student.nickname = QStringLiteral("<b>Lily</b> Chen");
    // Shown as "x4" once the full view has been entered.
    student.likeCount = 4;
    student.isSelf = ownRole == OrvelRole::STUDENT;
    session.addUser(student);
    if (ownRole == OrvelRole::ADMIN) {
        OrvelUserInfo observer;
        observer.uid = QStringLiteral("2");
        observer.role = OrvelRole::ADMIN;
        observer.isSelf = true;
        session.addUser(observer);
    }

    OrvelAppFacade &facade = OrvelAppFacade::instance();
    // Both models are registered before the controller is constructed, so they can already be
    // looked up by view id when it starts.
    facade.registerModel(new OrvelLiveVideoModel(OrvelViewIds::LIVE_VIDEO));
    facade.registerModel(new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE));
    controller = new OrvelLiveVideoController();
    facade.registerController(controller);
    // Pinging the loopback host keeps the test independent of an outside network.
    controller->setPingHostForTesting(QStringLiteral("127.0.0.1"));
}

// Returns a member's bindings in call order, so last() is where the video goes now and size()
// tells how often it was bound or unbound. Needs a recording engine, and therefore setUp.
QList<Target> tst_videoareas::targets(const QString &uid) const
{
    QList<Target> list;
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    for (const OvRecordedCall &call : OvRecordingLiveEngine::current()->calls()) {
        // A local setup is matched without a uid argument, so it counts when the uid asked for is
        // the viewer's own. A remote setup carries the view as argument 0 and the uid as argument
        // 1.
        if (call.name == QLatin1String("setupLocalVideo") && self && self->uid == uid)
            list.append({QStringLiteral("local"), call.args.value(0).value<IOvLiveVideoView *>()});
        else if (call.name == QLatin1String("setupRemoteVideo") && call.args.value(1).toString() == uid)
            list.append({QStringLiteral("remote"), call.args.value(0).value<IOvLiveVideoView *>()});
    }
    return list;
}

// The rows fit height = (width - 10) * 2 / 3: 280 gives 270 * 2 / 3 = 180, 550 gives 360, and 415
// gives 405 * 2 / 3 = 270.
void tst_videoareas::tileHeights_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrow") << 280 << 180;
    QTest::newRow("wide") << 550 << 360;
    QTest::newRow("in between") << 415 << 270;
}

void tst_videoareas::tileHeights()
{
    QFETCH(int, width);
    QFETCH(int, height);
    setUp(OrvelRole::STUDENT);
    OrvelNormalLiveVideoWidget column;
    // Room for two tiles of the expected height plus 15 pixels. The later tests use the same sum:
    // 375 for a width of 280 and 735 for 550.
    column.resize(width, 2 * height + 15);
    column.show();
    // Lets the resize and layout events arrive before the sizes are read.
    QCoreApplication::processEvents();
    QCOMPARE(column.teacherTile()->height(), height);
    QCOMPARE(column.studentTile()->height(), height);
    QCOMPARE(column.teacherVideoSize(), QSize(width - 10, height));
}

void tst_videoareas::resizeWhileCutRescalesTheHeldPicture()
{
    setUp(OrvelRole::STUDENT);
    // A cut is expressed in two places: this flag on the viewer's own session record, and the one
    // on the teacher record passed to the column. The test sets both.
    OrvelSessionData::instance().getSelfUser()->videoCut = true;
    OrvelNormalLiveVideoWidget column;
    column.resize(280, 375);
    column.show();
    QCoreApplication::processEvents();

    // A copy, so setting videoCut below leaves the teacher's session record unchanged.
    OrvelUserInfo teacher = *OrvelSessionData::instance().getTeacherUser();
    teacher.videoCut = true;
    // Allocated on the heap because the column takes the picture over. It keeps this very pointer,
    // as the comparison of cutImage() with page shows.
    auto *page = new QImage(270, 180, QImage::Format_RGB32);
    page->fill(Qt::green);
    column.setTeacherVideo(teacher, page);
    QCOMPARE(column.cutImage(), page);
    QLabel *cut = column.teacherTile()->cutImageLabel();
    QCOMPARE(cut->size(), QSize(270, 180));

    column.resize(550, 735);
    QCoreApplication::processEvents();
    // The label is scaled with the tile: the picture width goes from 270 to 540, a factor of 2, so
    // 180 becomes 360. It then fills the tile exactly, hence the position 0, 0.
    QCOMPARE(cut->size(), QSize(540, 360));
    QCOMPARE(cut->pos(), QPoint(0, 0));
    QVERIFY(cut->isVisibleTo(&column));
    QCOMPARE(column.cutImage()->size(), QSize(270, 180)); // the held picture stays as it came
}

void tst_videoareas::pictureReleasedWhenTheCutEnds()
{
    setUp(OrvelRole::STUDENT);
    OrvelNormalLiveVideoWidget column;
    column.resize(280, 375);
    column.show();
    OrvelUserInfo teacher = *OrvelSessionData::instance().getTeacherUser();
    teacher.videoCut = true;
    column.setTeacherVideo(teacher, new QImage(270, 180, QImage::Format_RGB32));
    auto *second = new QImage(270, 180, QImage::Format_RGB32);
    column.setTeacherVideo(teacher, second); // the first is released
    QCOMPARE(column.cutImage(), second);
    column.setTeacherVideo(teacher, nullptr); // no new picture: the held one stays
    QCOMPARE(column.cutImage(), second);
    // The flag ends the cut, not the null picture: the same null argument two steps earlier kept
    // the held picture because videoCut was still true.
    teacher.videoCut = false;
    column.setTeacherVideo(teacher, nullptr);
    QVERIFY(!column.cutImage());
    QVERIFY(!column.teacherTile()->cutImageLabel()->isVisibleTo(&column));

    // Without a held picture a resize changes only the heights.
    OrvelSessionData::instance().getSelfUser()->videoCut = true;
    column.resize(550, 735);
    QCoreApplication::processEvents();
    // The height still follows the width, (550 - 10) * 2 / 3 = 360, although the own cut flag is
    // set and there is no picture to scale.
    QCOMPARE(column.teacherTile()->height(), 360);
    QVERIFY(!column.teacherTile()->cutImageLabel()->isVisibleTo(&column));
}

void tst_videoareas::attachBindsOwnAndOtherDetachUnbinds()
{
    setUp(OrvelRole::STUDENT);
    OrvelNormalLiveVideoWidget column;
    column.resize(280, 375);
    column.attach();
    // The cast gives both sides of the comparison the same pointer type, which QCOMPARE requires.
    QCOMPARE(controller->boundView(), static_cast<IOrvelView *>(&column));
    IOvLiveVideoView *teacherRender = column.teacherTile()->renderView();
    IOvLiveVideoView *ownRender = column.studentTile()->renderView();
    QVERIFY(teacherRender && ownRender && teacherRender != ownRender);

    // With a student as viewer the teacher is a remote member and the student the local one. A
    // size of 1 also shows that attach binds a member once, not repeatedly.
    QList<Target> teacher = targets(kTeacher);
    QList<Target> own = targets(kStudent);
    QCOMPARE(teacher.size(), 1);
    QCOMPARE(teacher.last().what, QStringLiteral("remote"));
    QCOMPARE(teacher.last().view, teacherRender);
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.last().what, QStringLiteral("local"));
    QCOMPARE(own.last().view, ownRender);
    // The tiles show their members.
    QCOMPARE(column.teacherTile()->userInfo().uid, kTeacher);
    QCOMPARE(column.studentTile()->userInfo().uid, kStudent);

    // Detaching adds a call with a null view for both members, so the lists grow from 1 to 2
    // instead of shrinking.
    column.detach();
    QVERIFY(!controller->boundView());
    teacher = targets(kTeacher);
    own = targets(kStudent);
    QCOMPARE(teacher.size(), 2);
    QCOMPARE(teacher.last().view, static_cast<IOvLiveVideoView *>(nullptr));
    QCOMPARE(own.size(), 2);
    QCOMPARE(own.last().what, QStringLiteral("local"));
    QCOMPARE(own.last().view, static_cast<IOvLiveVideoView *>(nullptr));
}

// Skips setUp on purpose: cleanup has emptied the facade, so the views find no controller. Attach,
// detach and the mode changes must get through without one, and the column must still hold its
// picture after detach.
void tst_videoareas::noControllerNoBinding()
{
    // No video controller registered: the views show their tiles and do nothing else.
    OrvelNormalLiveVideoWidget column;
    column.attach();
    OrvelUserInfo teacher;
    teacher.uid = kTeacher;
    teacher.videoCut = true;
    column.setTeacherVideo(teacher, new QImage(10, 10, QImage::Format_RGB32));
    column.detach();
    OrvelLiveFullView full;
    full.enterMode();
    full.leaveMode();
    OrvelLiveTeaFullView teacherView;
    teacherView.bindTeacherVideo(teacher);
    teacherView.unbindTeacherVideo();
    QVERIFY(column.cutImage());
}

// The numbers are handed to setUp as roles, so they have to match the values of OrvelRole.
void tst_videoareas::fullViewWayBackOnlyForTheTeacher_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("button");
    QTest::newRow("teacher") << 0 << true;
    QTest::newRow("student") << 1 << false;
    QTest::newRow("observer") << 2 << false;
}

void tst_videoareas::fullViewWayBackOnlyForTheTeacher()
{
    QFETCH(int, role);
    QFETCH(bool, button);
    setUp(role, 2);
    OrvelLiveFullView full;
    full.resize(946, 621);
    full.show();
    auto *back = full.findChild<QPushButton *>(QStringLiteral("btnMinsize"));
    // isVisible() is true only when the parents are shown as well, which is why the view is shown
    // first.
    QCOMPARE(back->isVisible(), button);
    QCOMPARE(back->size(), QSize(44, 44));
    QSignalSpy backs(&full, &OrvelLiveFullView::backToClassMode);
    // Qt lets click() work on a hidden button, so the signal is expected in all three rows. The
    // role decides whether the button is seen, not whether it is connected.
    back->click();
    QCOMPARE(backs.count(), 1);
    // The big tile covers the whole view, while the small one stays at 280 by 180 whatever the
    // size of the view.
    QCOMPARE(full.bigTile()->geometry(), full.rect());
    QCOMPARE(full.smallTile()->size(), QSize(280, 180));
}

void tst_videoareas::fullViewNamesTheStudent()
{
    setUp(OrvelRole::TEACHER, 2);
    OrvelLiveFullView full;
    full.resize(946, 621);
    full.show();
    auto *name = full.findChild<OrvelElidedLabel *>(QStringLiteral("labelName"));
    auto *likes = full.findChild<QLabel *>(QStringLiteral("labelLike"));
    // These are the texts before the view is entered. The student's name and likes arrive with
    // enterMode, so checking the old values first proves that the change comes from there.
    QCOMPARE(likes->text(), QStringLiteral("x0"));
    QCOMPARE(name->fullText(), QStringLiteral("Me"));

    full.enterMode();
    QCOMPARE(controller->boundView(), static_cast<IOrvelView *>(&full));
    QCOMPARE(likes->text(), QStringLiteral("x4"));
    QCOMPARE(name->fullText(), QStringLiteral("<b>Lily</b> Chen"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    // The big tile shows the teacher, drawn by the engine from the own camera.
    QCOMPARE(targets(kTeacher).last().view, full.bigTile()->renderView());
    // For a teacher the student is a remote member, so this view comes from a remote setup call,
    // while the big tile's comes from a local one.
    QCOMPARE(targets(kStudent).last().view, full.smallTile()->renderView());

    full.leaveMode();
    QVERIFY(!controller->boundView());
    QCOMPARE(targets(kTeacher).last().view, static_cast<IOvLiveVideoView *>(nullptr));
}

void tst_videoareas::cutAndRestoreOnTheNormalPage()
{
    setUp(OrvelRole::STUDENT);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Owned by the window, which is a local and deletes the page when the test ends. leaveMode is
    // therefore called at the end, while the page still exists.
    auto *page = new OrvelNormalLiveView(&window);
    layout->addWidget(page);
    window.resize(1238, 691);
    window.show();
    QCoreApplication::processEvents();
    page->enterMode();

    OrvelNormalLiveVideoWidget *column = page->videoColumn();
    OrvelLiveTeaFullView *teacherFull = page->teacherFullView();
    IOvLiveVideoView *columnRender = column->teacherTile()->renderView();
    IOvLiveVideoView *fullRender = teacherFull->tile()->renderView();
    QCOMPARE(targets(kTeacher).last().view, columnRender);

    // The teacher swaps video and courseware: the page picture on the column's tile, the live
    // picture in the courseware's place.
    OrvelSessionData::instance().getSelfUser()->videoCut = true;
    OrvelUserInfo teacher = *OrvelSessionData::instance().getTeacherUser();
    teacher.videoCut = true;
    // Measured before the cut, so the picture has exactly the size of the tile it will cover.
    const QSize tileSize = column->teacherVideoSize();
    auto *picture = new QImage(tileSize, QImage::Format_RGB32);
    picture->fill(Qt::magenta);
    page->setVideoCut(true, teacher, picture);
    QCoreApplication::processEvents();
    QVERIFY(teacherFull->isVisible());
    QVERIFY(!page->coursewareWidget()->isVisible());
    QVERIFY(!page->toolArea()->isVisible());
    // The teacher's last binding has moved from the column's render to the one in the teacher full
    // view. The restore further down expects the opposite move.
    QCOMPARE(targets(kTeacher).last().view, fullRender);
    // Reads a painted pixel at the middle of the picture, three rows above its lower edge. Magenta
    // there proves that the page picture is really drawn, not just that a label is visible.
    QCOMPARE(column->teacherTile()->grab().toImage().pixelColor(tileSize.width() / 2, tileSize.height() - 3),
             QColor(Qt::magenta));
    QVERIFY(!column->teacherTile()->render()->isVisible());

    // A resize while cut keeps the picture fitted to the tile.
    window.resize(1500, 820);
    QCoreApplication::processEvents();
    // The column's width depends on the window layout, so it is read instead of assumed. The scale
    // is (width - 10) / 270, cut down to whole pixels: a column of 550 and a picture of 270 would
    // give 540.
    QCOMPARE(column->teacherTile()->cutImageLabel()->width(),
             static_cast<int>(tileSize.width() * ((column->width() - 10) / 270.0f)));

    // Restore: the live picture back on the column's tile.
    OrvelSessionData::instance().getSelfUser()->videoCut = false;
    teacher.videoCut = false;
    // Whatever page picture comes with the restore, the column must hold none afterwards, because
    // the teacher's videoCut is false.
    page->setVideoCut(false, teacher, page->currentPageImage());
    QCoreApplication::processEvents();
    QVERIFY(!teacherFull->isVisible());
    QVERIFY(page->coursewareWidget()->isVisible());
    QVERIFY(page->toolArea()->isVisible());
    QCOMPARE(targets(kTeacher).last().view, columnRender);
    QVERIFY(column->teacherTile()->render()->isVisible());
    QVERIFY(!column->cutImage());
    page->leaveMode();
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tst_videoareas)
#include "tst_videoareas.moc"
