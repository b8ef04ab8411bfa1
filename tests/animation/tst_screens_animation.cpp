// Screenshots of the animated lesson: the download text before the lesson is there, the stand-in's
// lesson in the player with a drawing on the board, and the teacher tips pane.
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelTeacherCourseTips.h"
#include "view/class/normal/courseware/OrvelWebViewLoader.h"
#include "view/class/normal/courseware/bridge.h"

#include "model/OrvelClassMaterial.h"
#include "task/OrvelCopyDirThread.h"
#include "task/OrvelUnzipThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelSessionData.h"

#include "ScreenshotSupport.h"
#include "StandInService.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include <unistd.h>

// Renders widgets for real and stores a picture of each state, with pixel checks in the first two
// tests so that a blank or half-loaded picture fails instead of being saved. The slots run in the
// order declared, and initTestCase sets up the session and plugin path that the views rely on.
class TestScreensAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadText();
    void lessonWithDrawing();
    void teacherTips();

private:
    // Started once in initTestCase and kept for the whole run, since lessonWithDrawing reads its
    // lesson archive from this service's files directory.
    StandInService m_standin;
};

void TestScreensAnimation::initTestCase()
{
    // Chromium refuses to start its sandbox as root, so the variable has to be set before the
    // first web view is created.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QVERIFY2(m_standin.start(), qPrintable(m_standin.errorString()));
    OrvelWebViewLoader::setPluginPathForTesting(TestSupport::binaryDir() + QStringLiteral("/bin/libtarvo_webview.so"));
    OrvelHelper::setRoleTypeForTesting(0);
    OrvelSessionData &session = OrvelSessionData::instance();
    session.setClassId(QStringLiteral("5000500"));
    OrvelClassMaterial material;
    material.mid = QStringLiteral("7001");
    // The material is stored under the class id set just above, and its mid 7001 matches the
    // folder that lessonWithDrawing unpacks into.
    session.setClassMaterial(session.getClassId(), material);
}

void TestScreensAnimation::downloadText()
{
    OrvelAnimationCoursewareView view;
    view.resize(865, 483);
    view.setDownloadProgress(0.42f);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.grab().toImage();
    // A point in the corner lies clear of the text, so it shows the plain background grey.
    QCOMPARE(shot.pixelColor(5, 5), QColor(90, 90, 90));
    saveScreenshot(&view, QStringLiteral("animation-download"));
}

void TestScreensAnimation::lessonWithDrawing()
{
    const QString lessonDir = OrvelHelper::getMaterialsPath() + QStringLiteral("animation/class/7001/");
    OrvelCopyDirThread copy;
    // Each spy is connected before its thread starts, so a quick finish cannot be missed.
    QSignalSpy copied(&copy, &OrvelCopyDirThread::sigCopyDirFinished);
    copy.startCopy(TestSupport::binaryDir() + "/bin/animation/dist", OrvelHelper::getAnimationPath());
    QTRY_COMPARE_WITH_TIMEOUT(copied.count(), 1, 10000);
    OrvelUnzipThread unzip(m_standin.filesDir() + "/lesson-7001.zip");
    QSignalSpy unzipped(&unzip, &OrvelUnzipThread::sigUnzipFinished);
    unzip.startUnzip(lessonDir);
    QTRY_COMPARE_WITH_TIMEOUT(unzipped.count(), 1, 10000);

    OrvelAnimationCoursewareView view;
    view.resize(966, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.loadWeb(lessonDir + "lesson.json");
    // The page loads asynchronously; turning pages and drawing wait until the bridge reports it
    // ready.
    QTRY_VERIFY_WITH_TIMEOUT(view.getBridge()->isPageReady(), 20000);
    view.gotoPage(1);
    // The teacher's ring round the title and an underline, as they come from the class (a ring
    // travels as the polyline of its outline).
    OrvelPaintShape ring;
    ring.type = 6;
    ring.color = QColor(242, 30, 30);
    ring.size = 4;
    // Forty steps need 41 points: i = 0 gives (4600, 1300), i = 10 gives (2600, 1900), and i = 40
    // comes back to the start and closes the outline.
    for (int i = 0; i <= 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        ring.points << QPoint(2600 + int(2000 * std::cos(a)), 1300 + int(600 * std::sin(a)));
    }
    view.addShape(ring);
    // The copy keeps the ring's colour and pen size; only type and points differ.
    OrvelPaintShape underline = ring;
    underline.type = 2;
    underline.points = { QPoint(5500, 8000), QPoint(9000, 8000) };
    view.addShape(underline);
    QTest::qWait(500); // the page paints
    const QImage shot = view.grab().toImage();
    // Samples the lesson beside the right edge, halfway down. Green must lead red and blue by more
    // than 40, which an unloaded white or grey page cannot do.
    const QColor stage = shot.pixelColor(shot.width() - 10, shot.height() / 2);
    QVERIFY2(stage.green() > stage.red() + 40 && stage.green() > stage.blue() + 40, qPrintable(stage.name()));
    const QRect band = view.paintBoard()->geometry();
    // Shape coordinates run to 10000 across the board, so 7/10 of the width is x = 7000, between
    // the underline's ends 5500 and 9000, and 8/10 of the height is its y = 8000. The loose limits
    // leave room for smoothing around the pen colour (242, 30, 30).
    const QColor ink = shot.pixelColor(band.x() + band.width() * 7 / 10, band.y() + band.height() * 8 / 10);
    QVERIFY2(ink.red() > 200 && ink.green() < 80, qPrintable(ink.name()));
    saveScreenshot(&view, QStringLiteral("animation-lesson"));
}

void TestScreensAnimation::teacherTips()
{
    OrvelTeacherCourseTips pane;
    pane.resize(981, 222);
    OrvelTeachcherTip a { 1, 1, QStringLiteral("Play the opening song") };
    OrvelTeachcherTip b { 1, 1, QStringLiteral("Ask which fruit the student likes best") };
    OrvelTeachcherTip c { 2, 1, QStringLiteral("Slow down on page 2") };
    // The second argument is the page the tips belong to.
    pane.setTipsInfo({ a, b, c }, 2);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    saveScreenshot(&pane, QStringLiteral("animation-teacher-tips"));
}

QTEST_MAIN(TestScreensAnimation)
#include "tst_screens_animation.moc"
