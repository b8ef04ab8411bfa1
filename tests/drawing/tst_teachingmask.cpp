// The teaching mask over a real PDF page: the spotlight's look, where the window goes on a new
// size, a drag, a resize and a member's message 502, which rest points are raised for the class
// (teacher and administrator, never for a received mask), and the animated courseware's board.
// Also built to run at a screen scale of 1.25, where the page picture holds more pixels than the view.
#include "../courseware/PdfFiles.h"
#include "model/OrvelCircularShape.h"
#include "model/OrvelMaskData.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/OrvelCoursewareView.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QColor kLeft(200, 30, 30);
const QColor kRight(30, 60, 200);

// A 600 x 800 page: the left half one colour, the right half another.
bool writeHalvesPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(600, 800), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    painter.fillRect(QRectF(0, 0, 300, 800), kLeft);
    painter.fillRect(QRectF(300, 0, 300, 800), kRight);
    return painter.end();
}

bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// A view pixel by its logical position, whatever the screen scale.
QColor at(const QImage &grab, QPointF logical)
{
    const qreal dpr = grab.devicePixelRatio();
    return grab.pixelColor(int(logical.x() * dpr), int(logical.y() * dpr));
}

QColor darkened(const QColor &c)
{
    return QColor(c.red() * 51 / 255, c.green() * 51 / 255, c.blue() * 51 / 255);
}

QRect rectOf(const OrvelCircularShape &s)
{
    return QRect(s.x, s.y, s.width, s.height);
}
} // namespace

class tst_teachingmask : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void spotlightCircle();
    void restPointsByRole_data();
    void restPointsByRole();
    void receivedMaskInProportion();
    void resizeKeepsFractions();
    void rightPartOfThePage();
    void animatedBoardDarkenedWhole();

private:
    void signIn(int role);
    QTemporaryDir dir;
    QString halves;
    std::unique_ptr<OrvelCoursewareView> view;
};

void tst_teachingmask::initTestCase()
{
    QVERIFY(dir.isValid());
    halves = dir.filePath(QStringLiteral("halves.pdf"));
    QVERIFY(writeHalvesPdf(halves));
    qRegisterMetaType<OrvelMaskData>("OrvelMaskData");
    qRegisterMetaType<OrvelCircularShape>("OrvelCircularShape");
}

void tst_teachingmask::signIn(int role)
{
    OrvelSessionData::instance().removeSelfUser();
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelUserInfo self;
    self.uid = QStringLiteral("100");
    self.isSelf = true;
    self.role = role;
    OrvelSessionData::instance().addUser(self);
}

void tst_teachingmask::init()
{
    signIn(OrvelRole::TEACHER);
    view = std::make_unique<OrvelCoursewareView>();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    view->setViewSize(QSize(800, 600));
    view->openDocument(halves);
    QVERIFY(view->isLoaded());
    QCOMPARE(view->size(), QSize(450, 600)); // a 600 x 800 page fitted into 800 x 600
}

void tst_teachingmask::cleanup()
{
    view.reset();
    OrvelSessionData::instance().removeSelfUser();
}

void tst_teachingmask::spotlightCircle()
{
    view->setPenMode(10);
    // Entering places a 100 px window in the middle; a new size keeps its top-left corner.
    QCOMPARE(rectOf(view->maskShape()), QRect(175, 250, 100, 100));
    view->setMaskSize(150);
    QCOMPARE(rectOf(view->maskShape()), QRect(175, 250, 150, 150));
    const QPointF centre(250, 325);
    const QImage grab = view->grab().toImage();
    // Inside the circle the page shows as it is; the window straddles both halves (split at 225).
    QVERIFY(near(at(grab, centre + QPointF(-30, 0)), kLeft));
    QVERIFY(near(at(grab, centre + QPointF(60, 0)), kRight));
    QVERIFY(near(at(grab, centre + QPointF(0, -64)), kRight));
    // On the circle, the ring; outside it (also in the window's square corners), darkened page.
    QVERIFY(near(at(grab, centre + QPointF(75, 0)), QColor(240, 100, 80), 60));
    QVERIFY(near(at(grab, centre + QPointF(0, 75)), QColor(240, 100, 80), 60));
    QVERIFY(near(at(grab, centre + QPointF(62, 62)), darkened(kRight), 12));
    QVERIFY(near(at(grab, QPointF(20, 20)), darkened(kLeft), 12));
    QVERIFY(near(at(grab, centre + QPointF(90, 0)), darkened(kRight), 12));
    // Leaving the mode brings the whole page back.
    view->setPenMode(-1);
    QVERIFY(near(at(view->grab().toImage(), QPointF(20, 20)), kLeft));
}

void tst_teachingmask::restPointsByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("raises");
    QTest::newRow("teacher") << int(OrvelRole::TEACHER) << true;
    QTest::newRow("administrator") << int(OrvelRole::ADMIN) << true;
    QTest::newRow("student") << int(OrvelRole::STUDENT) << false;
}

void tst_teachingmask::restPointsByRole()
{
    QFETCH(int, role);
    QFETCH(bool, raises);
    signIn(role);
    view->gotoPage(0);
    QSignalSpy masks(view.get(), &OrvelCoursewareView::sigPaintMask);
    auto data = [&](int i) { return masks.at(i).at(0).value<OrvelMaskData>(); };

    view->setPenMode(10);
    view->setMaskSize(90);
    // A drag: its steps raise nothing, its end does.
    OrvelPaintRepBoard *layer = view->board()->inputLayer();
    QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, QPoint(200, 280));
    for (int x = 210; x <= 290; x += 20) {
        QMouseEvent move(QEvent::MouseMove, QPoint(x, 280), layer->mapToGlobal(QPoint(x, 280)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(layer, &move);
    }
    QCOMPARE(masks.count(), raises ? 2 : 0);
    QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, QPoint(290, 280));
    QCOMPARE(rectOf(view->maskShape()), QRect(265, 250, 90, 90));
    view->setPenMode(1);
    if (!raises) {
        QCOMPARE(masks.count(), 0);
        return;
    }
    QCOMPARE(masks.count(), 4);
    // Entering: the centred 100 px window as fractions of the page.
    QVERIFY(data(0).isOn && data(0).isEndPoint);
    QCOMPARE(data(0).x, 175 / 450.0f);
    QCOMPARE(data(0).y, 250 / 600.0f);
    QCOMPARE(data(0).width, 100 / 450.0f);
    QCOMPARE(data(0).height, 100 / 600.0f);
    // The new size, then the end of the drag.
    QCOMPARE(data(1).width, 90 / 450.0f);
    QCOMPARE(data(2).x, 265 / 450.0f);
    QVERIFY(data(2).isOn && data(2).isEndPoint);
    // Leaving the mode: once, off.
    QVERIFY(!data(3).isOn);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(masks.at(i).at(1).toInt(), 0);
}

void tst_teachingmask::receivedMaskInProportion()
{
    QSignalSpy masks(view.get(), &OrvelCoursewareView::sigPaintMask);
    OrvelMaskData on;
    on.isOn = true;
    on.x = 0.5f;
    on.y = 0.25f;
    on.width = 0.2f;
    on.height = 0.15f;
    on.isEndPoint = true;
    view->applyMaskMessage(on);
    QCOMPARE(view->getPenMode(), 10);
    QCOMPARE(rectOf(view->maskShape()), QRect(225, 150, 90, 90));
    QCOMPARE(rectOf(view->board()->inputLayer()->circularShape()), QRect(225, 150, 90, 90));
    // Out-of-range fractions from a member stay on the page.
    on.x = 7.0f;
    on.width = -1.0f;
    view->applyMaskMessage(on);
    QCOMPARE(view->maskShape().x, 450);
    QCOMPARE(view->maskShape().width, 0);
    OrvelMaskData off;
    view->applyMaskMessage(off);
    QCOMPARE(view->getPenMode(), -1);
    // A mask placed by the class is never sent back, also to a teacher.
    QCOMPARE(masks.count(), 0);
}

void tst_teachingmask::resizeKeepsFractions()
{
    view->setPenMode(10);
    view->setMaskSize(120);
    const OrvelMaskData before = view->maskFractions();
    QCOMPARE(before.x, 175 / 450.0f);
    view->setViewSize(QSize(400, 400)); // the page becomes 300 x 400
    QCOMPARE(view->size(), QSize(300, 400));
    QTRY_COMPARE(rectOf(view->maskShape()),
                 QRect(int(before.x * 300), int(before.y * 400), int(before.width * 300), int(before.height * 400)));
    QCOMPARE(rectOf(view->board()->inputLayer()->circularShape()), rectOf(view->maskShape()));
    // Still over the same part of the page, within the pixel the new size rounds to.
    QVERIFY(qAbs(view->maskFractions().x - before.x) <= 1.0f / 300);
    QVERIFY(qAbs(view->maskFractions().y - before.y) <= 1.0f / 400);
}

void tst_teachingmask::rightPartOfThePage()
{
    // A window over the right half shows the right half, whatever the screen's scale.
    OrvelMaskData on;
    on.isOn = true;
    on.x = 0.7f;
    on.y = 0.4f;
    on.width = 0.2f;
    on.height = 0.15f;
    view->applyMaskMessage(on);
    const QRect w = rectOf(view->maskShape());
    QCOMPARE(w, QRect(315, 240, 90, 90));
    const QImage grab = view->grab().toImage();
    QVERIFY(near(at(grab, w.center()), kRight));
    QVERIFY(near(at(grab, w.center() + QPoint(-30, 0)), kRight));
    // Left of the window the page is darkened, on both halves.
    QVERIFY(near(at(grab, QPointF(150, 285)), darkened(kLeft), 12));
    QVERIFY(near(at(grab, QPointF(305, 250)), darkened(kRight), 12));
}

void tst_teachingmask::animatedBoardDarkenedWhole()
{
    // Over the animated courseware the board has no window and no picture.
    OrvelPaintBoard board;
    board.resize(320, 240);
    board.setAttribute(Qt::WA_TranslucentBackground, false);
    board.setPenMode(10);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QSignalSpy masks(&board, &OrvelPaintBoard::sigPaintMask);
    QTest::mousePress(board.inputLayer(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 120));
    QTest::mouseRelease(board.inputLayer(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(masks.count(), 0);
    const QImage grab = board.grab().toImage();
    const QColor background = board.palette().window().color();
    for (int y = 0; y < 240; y += 16) {
        for (int x = 0; x < 320; x += 16)
            QVERIFY(near(at(grab, QPointF(x, y)), darkened(background), 12));
    }
}

QTEST_MAIN(tst_teachingmask)
#include "tst_teachingmask.moc"
