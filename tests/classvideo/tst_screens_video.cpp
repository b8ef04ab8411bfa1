// Screenshots of the video tiles and pages in both languages (saved when TARVO_SCREENSHOT_DIR is
// set): the normal page with two live tiles, a gallery of tile states, the teacher's tool box on a
// student's tile, the full view as student and as teacher, and the normal page during a cut. The
// pictures are the test camera's, coloured by user id, drawn into the tiles the controller bound.
#include "ScreenshotSupport.h"
#include "app/OrvelAppFacade.h"
#include "controller/OrvelLiveVideoController.h"
#include "model/OrvelLiveCoursewareModel.h"
#include "model/OrvelLiveVideoModel.h"
#include "task/OrvelPingThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTranslator.h"
#include "utils/OrvelViewIds.h"
#include "view/class/full/OrvelLiveFullVideoItem.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/normal/video/OrvelLiveTeaFullView.h"
#include "view/class/normal/video/OrvelNormalLiveVideoItem.h"
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"

#include "OvCpuVideoRender.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingLiveEngine.h"
#include "OvTestCamera.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The same two ids serve as session users in setUp and as colour keys for the test camera, so a
// tile's colour tells which member's picture it holds.
const QString kTeacher = QStringLiteral("9101");
const QString kStudent = QStringLiteral("30001");

// Looks for one exact colour in what the widget paints. Every fourth pixel of every fourth row is
// read, so a solid patch of at least 4 by 4 image pixels is sure to be hit, while a thinner line
// can slip through.
bool shows(QWidget *widget, const QColor &colour)
{
    // grab() renders the widget together with its children, so the result does not depend on other
    // windows lying over it.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            // The match has no tolerance: a pixel blended with its neighbour at a rounded or
            // scaled edge does not count.
            if (image.pixel(x, y) == colour.rgb())
                return true;
        }
    }
    return false;
}

// The picture the engine would draw for a member: the test camera's, coloured by the member's id.
void live(OrvelLiveVideoItem *tile, const QString &uid)
{
    tile->renderView()->renderFrame(OvTestCamera::makeFrame(7, uid));
}

// Stands in for a courseware page: plain paper with a caption and a frame, so a cropped or
// stretched picture is easy to see in a screenshot.
QImage pagePicture(QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so it has to be filled before
    // anything is drawn on it.
    page.fill(QColor(250, 248, 240));
    QPainter p(&page);
    p.setPen(QPen(QColor(40, 90, 200), 3));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Lesson 3: Colours"));
    // drawRect puts its right and bottom lines at x + width and y + height. For a 270 pixel wide
    // page the width becomes 257 and the lines run at 6 and 263, six pixels from either edge.
    p.drawRect(page.rect().adjusted(6, 6, -7, -7));
    return page;
}
} // namespace

class tst_screens_video : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and after each data row, also when a check
    // failed halfway, so it has to cope with a partly built state.
    void cleanup();
    void screens_data();
    void screens();
    void teacherScreens();

private:
    // Not a slot, so Qt Test does not run it by itself: each test calls it with the role and class
    // mode it needs.
    void setUp(int ownRole, int classMode);
    OrvelLiveVideoController *controller = nullptr;
};

void tst_screens_video::setUp(int ownRole, int classMode)
{
    // An empty player replaces the real one, so the controller plays nothing during the run.
    OrvelLiveVideoController::setSoundPlayerForTesting([](const QString &) {});
    OrvelHelper::setRoleTypeForTesting(ownRole);
    OrvelHelper::setFaceStickerStatus(true);
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("c1"));
    session.setInClass(true);
    session.setClassMode(classMode);
    for (const QString &uid : {kTeacher, kStudent}) {
        OrvelUserInfo user;
        user.uid = uid;
        user.role = uid == kTeacher ? OrvelRole::TEACHER : OrvelRole::STUDENT;
        user.nickname = uid == kTeacher ? QStringLiteral("Alma Reyes") : QStringLiteral("Lily Chen");
        // Exactly one of the two is the own user: with ownRole STUDENT it is 30001, with TEACHER
        // it is 9101.
        user.isSelf = user.role == ownRole;
        user.joined = user.inClass = user.inChannel = true;
        user.likeCount = user.role == OrvelRole::STUDENT ? 3 : 0;
        user.networkLevel = 1;
        session.addUser(user);
    }
    OrvelAppFacade &facade = OrvelAppFacade::instance();
    facade.registerModel(new OrvelLiveVideoModel(OrvelViewIds::LIVE_VIDEO));
    facade.registerModel(new OrvelLiveCoursewareModel(OrvelViewIds::LIVE_COURSEWARE));
    controller = new OrvelLiveVideoController();
    facade.registerController(controller);
    // The ping goes to the local machine, so the result does not hang on an outside network.
    controller->setPingHostForTesting(QStringLiteral("127.0.0.1"));
}

void tst_screens_video::cleanup()
{
    // The controller is still null if a test stopped before setUp created it. Otherwise the ping
    // thread gets up to ten seconds to end before the facade is torn down.
    if (controller)
        controller->getPingThread()->wait(10000);
    controller = nullptr;
    OrvelAppFacade::instance().destroy();
    // No event loop runs between tests, so objects handed to deleteLater() would linger. Sending
    // the deferred deletes by hand removes them now, and the second call below does it again after
    // the session has been emptied.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setInClass(false);
    session.setClassMode(0);
    session.removeOtherUsers();
    session.removeSelfUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OvLiveEngineManager::instance().setEngineFactoryForTesting({});
    OvLiveEngineManager::instance().releaseLiveEngine();
    OrvelLiveVideoController::setSoundPlayerForTesting({});
    // The Chinese row would otherwise leave its language installed for whatever runs next.
    OrvelTranslator::install(QStringLiteral("EN_US"));
}

// The suffix goes into the file names, so the second row does not overwrite the first: the normal
// page becomes video_normal_page_zh and then video_normal_page_en.
void tst_screens_video::screens_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Chinese") << "ZH_CN" << "zh";
    QTest::newRow("English") << "EN_US" << "en";
}

void tst_screens_video::screens()
{
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    // The language is installed before any widget exists, so texts set in constructors are already
    // translated.
    OrvelTranslator::install(language);
    setUp(OrvelRole::STUDENT, 0);
    QCursor::setPos(3000, 3000); // no tile under the mouse

    // The normal page with two live tiles.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new OrvelNormalLiveView(&window);
    layout->addWidget(page);
    window.resize(1238, 691);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->enterMode();
    OrvelNormalLiveVideoWidget *column = page->videoColumn();
    live(column->teacherTile(), kTeacher);
    live(column->studentTile(), kStudent);
    QCoreApplication::processEvents();
    // Both colours are checked before the picture is saved, so a tile without its frame fails the
    // test even when no screenshots are written.
    QVERIFY(shows(column, OvTestCamera::colourOf(kTeacher)));
    QVERIFY(shows(column, OvTestCamera::colourOf(kStudent)));
    saveScreenshot(&window, "video_normal_page_" + suffix);

    // The page during a cut: the teacher's picture in the courseware's place, the page on the tile.
    OrvelSessionData::instance().getSelfUser()->videoCut = true;
    // This is a copy, so marking it as cut leaves the teacher in the session unchanged for the
    // gallery below.
    OrvelUserInfo teacher = *OrvelSessionData::instance().getTeacherUser();
    teacher.videoCut = true;
    page->setVideoCut(true, teacher, new QImage(pagePicture(column->teacherVideoSize())));
    live(page->teacherFullView()->tile(), kTeacher);
    QCoreApplication::processEvents();
    QVERIFY(shows(page->teacherFullView(), OvTestCamera::colourOf(kTeacher)));
    saveScreenshot(&window, "video_normal_page_cut_" + suffix);
    page->leaveMode();

    // A gallery of tile states.
    QWidget gallery;
    auto *grid = new QGridLayout(&gallery);
    struct State
    {
        const char *what;
        std::function<void(OrvelUserInfo &)> set;
        bool cutPicture;
    };
    // Each entry changes only what sets it apart from a joined teacher. The first two both clear
    // joined, but the first also turns the copy into the own user.
    const QList<State> states{
        {"connecting", [](OrvelUserInfo &u) { u.isSelf = true; u.uid = kStudent; u.joined = false; }, false},
        {"not coming yet", [](OrvelUserInfo &u) { u.joined = false; }, false},
        {"left", [](OrvelUserInfo &u) { u.inChannel = false; }, false},
        {"camera off", [](OrvelUserInfo &u) { u.cameraMuted = true; }, false},
        {"unplugged", [](OrvelUserInfo &u) { u.deviceUnplugged = true; }, false},
        {"notice", [](OrvelUserInfo &u) { u.hasMessage = true; u.message = QStringLiteral("Teacher will be back in <b>2</b> minutes"); }, false},
        {"cut with a page", [](OrvelUserInfo &u) { u.videoCut = true; }, true},
    };
    int n = 0;
    for (const State &state : states) {
        auto *tile = new OrvelNormalLiveVideoItem(&gallery);
        tile->setFixedSize(280, 180);
        // Every tile starts from a fresh copy, so one state's changes do not leak into the next.
        OrvelUserInfo info = *OrvelSessionData::instance().getTeacherUser();
        state.set(info);
        tile->updateUserInfo(info);
        if (state.cutPicture) {
            const QImage picture = pagePicture(QSize(270, 170));
            tile->setCutState(info, &picture);
        }
        // Four tiles to a row: the seven states fill row 0 and three places of row 1, and n = 5
        // lands in row 1, column 1.
        grid->addWidget(tile, n / 4, n % 4);
        ++n;
    }
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    saveScreenshot(&gallery, "video_tile_states_" + suffix);

    // The full view as a student: no way back.
    OrvelSessionData::instance().setClassMode(2);
    OrvelLiveFullView full;
    full.resize(946, 621);
    full.show();
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    full.enterMode();
    live(full.bigTile(), kTeacher);
    live(full.smallTile(), kStudent);
    QCoreApplication::processEvents();
    saveScreenshot(&full, "video_full_view_student_" + suffix);
    full.leaveMode();
}

// Runs once and in English only, which is why its file names carry no language suffix.
void tst_screens_video::teacherScreens()
{
    OrvelTranslator::install(QStringLiteral("EN_US"));
    setUp(OrvelRole::TEACHER, 2);
    QCursor::setPos(3000, 3000);

    // The teacher's tool box on a hovered student's tile.
    OrvelNormalLiveVideoWidget column;
    column.resize(280, 375);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    column.attach();
    live(column.teacherTile(), kTeacher);
    live(column.studentTile(), kStudent);
    // The real pointer is parked far away, so the hover is a hand-made event. sendEvent delivers
    // it before returning, which is why it may live on the stack.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(column.studentTile(), &enter);
    QCoreApplication::processEvents();
    saveScreenshot(&column, "video_teacher_toolbox");
    // The column is detached before the full view enters its mode, so the two are not attached for
    // the same members at once.
    column.detach();

    // The full view as the teacher, with the way back.
    OrvelLiveFullView full;
    full.resize(946, 621);
    full.show();
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    full.enterMode();
    live(full.bigTile(), kTeacher);
    live(full.smallTile(), kStudent);
    QCoreApplication::processEvents();
    QVERIFY(shows(&full, OvTestCamera::colourOf(kTeacher)));
    saveScreenshot(&full, "video_full_view_teacher");
    full.leaveMode();
}

// Supplies a main() with a QApplication, which the widgets here need.
QTEST_MAIN(tst_screens_video)
#include "tst_screens_video.moc"
