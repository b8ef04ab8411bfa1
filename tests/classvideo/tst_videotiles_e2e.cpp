// The real program in a class under Xvfb with tarvo-peer as the teacher: both members send the
// test camera's picture, whose band is coloured by user id, so each picture can be found in a grab
// of the class window as the X server shows it. The teacher's picture sits on the upper tile of the
// video column, the student's own below it, and the peer draws the program's frames; the peer
// killed outright leaves the teacher tile grey within seconds, and a new peer's picture returns.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include "OvTestCamera.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

const QString kClassId = QStringLiteral("5000501");
// The tile's own background where no picture is drawn.
const QRgb kTileGrey = qRgb(70, 68, 68);

QImage grabWindow(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong())).toImage();
}

bool near(QRgb a, const QColor &b)
{
    const int tolerance = 14; // the picture crosses an encoder and a scaler
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Where a colour covers the picture: the box around its pixels (every second one looked at), null
// when fewer than `minimum` were found.
QRect areaOf(const QImage &shot, const QColor &colour, int minimum = 150)
{
    QRect box;
    int found = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (near(shot.pixel(x, y), colour)) {
                box |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    return found >= minimum ? box : QRect();
}

// The share (0..1) of a box's pixels that are exactly the tile's grey.
double greyShare(const QImage &shot, const QRect &box)
{
    int grey = 0;
    int all = 0;
    const QRect inside = box & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++all;
            grey += (shot.pixel(x, y) & 0xffffff) == (kTileGrey & 0xffffff);
        }
    }
    return all ? double(grey) / all : 0.0;
}

// Kept for a look when TARVO_SCREENSHOT_DIR is set.
void save(const QImage &shot, const QString &name)
{
    const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString describe(const QRect &r)
{
    return r.isNull() ? QStringLiteral("none")
                      : QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class tst_videotiles_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void bothTilesShowTheirPictures();
    void killedTeacherLeavesTheTileGrey();
    void restartedTeacherComesBack();

private:
    bool startTeacher();

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    QColor teacherColour;
    QColor studentColour;
    QRect teacherArea; // where the teacher's band showed
};

bool tst_videotiles_e2e::startTeacher()
{
    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    return teacher->start(deployPath, t.username, t.password, QStringLiteral("teacher"), kClassId)
        && teacher->waitFor(QStringLiteral("ready"));
}

void tst_videotiles_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    teacherColour = OvTestCamera::colourOf(StandInService::teacher().id);
    studentColour = OvTestCamera::colourOf(StandInService::student().id);

    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120)); // running now
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray())); // no notice box
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    const QString standinFile = TestSupport::testTmpDir() + QStringLiteral("/standin-deploy.ini");
    QVERIFY(DeployStandIn::writeFile(standin, standinFile)); // with the test camera
    QVERIFY(broker.useInDeployConfig(standinFile));
    deployPath = broker.deployConfigPath();
    QVERIFY(RealProgram::start(program, QStringLiteral("tarvo"), RealProgram::environment(deployPath)));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, student.username, student.password));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login),
                             20000);
    const QString home = XdoTool::visibleWindows(pid).first();

    // The teacher is in the class before the student comes.
    QVERIFY2(startTeacher(), qPrintable(teacher->stderrText()));

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = XdoTool::firstJoinButton(home)).isNull(), 20000);
    QVERIFY(XdoTool::clickAt(home, join.x(), join.y()));
    QTRY_VERIFY_WITH_TIMEOUT(XdoTool::visibleWindows(pid).size() == 2, 20000);
    for (const QString &id : XdoTool::visibleWindows(pid)) {
        if (id != home)
            classWindow = id;
    }
    QVERIFY(!classWindow.isEmpty());
}

void tst_videotiles_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    teacher.reset();
    RealProgram::stop(program);
}

void tst_videotiles_e2e::bothTilesShowTheirPictures()
{
    QVERIFY(!classWindow.isEmpty());
    QRect studentArea;
    const auto bothShown = [&] {
        const QImage shot = grabWindow(classWindow);
        teacherArea = areaOf(shot, teacherColour);
        studentArea = areaOf(shot, studentColour);
        return !teacherArea.isNull() && !studentArea.isNull();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(bothShown(),
                              qPrintable(QStringLiteral("teacher %1, student %2")
                                             .arg(describe(teacherArea), describe(studentArea))),
                              30000);
    const QImage shot = grabWindow(classWindow);
    save(shot, QStringLiteral("video_e2e_class"));
    // The video column on the right: the teacher's tile above the student's own.
    const int width = shot.width();
    QVERIFY2(teacherArea.left() > width / 2 && studentArea.left() > width / 2,
             qPrintable(describe(teacherArea) + " / " + describe(studentArea)));
    QVERIFY2(teacherArea.bottom() < studentArea.top(), qPrintable(describe(teacherArea) + " / " + describe(studentArea)));

    // The peer draws the program's picture, labelled with the student's id, and keeps receiving it.
    const QString uid = StandInService::student().id;
    const auto firstFrame = [&] {
        for (const QJsonObject &e : teacher->events(QStringLiteral("live-first-frame"))) {
            if (e.value("uid").toVariant().toString() == uid)
                return e;
        }
        return QJsonObject();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!firstFrame().isEmpty(), 20000);
    QVERIFY2(near(QColor(firstFrame().value("colour").toString()).rgb(), studentColour),
             qPrintable(firstFrame().value("colour").toString()));
    const auto framesArrive = [&] {
        for (const QJsonObject &e : teacher->events(QStringLiteral("live-frames"))) {
            if (e.value("uid").toVariant().toString() == uid && e.value("count").toInt() > 0)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(framesArrive(), 10000);
}

void tst_videotiles_e2e::killedTeacherLeavesTheTileGrey()
{
    QVERIFY(teacher && !teacherArea.isNull());
    QVERIFY(greyShare(grabWindow(classWindow), teacherArea) < 0.2);
    teacher->process.kill(); // no goodbye: only the broker's will tells of it
    QVERIFY(teacher->process.waitForFinished(5000));

    QImage shot;
    const auto tileGrey = [&] {
        shot = grabWindow(classWindow);
        return areaOf(shot, teacherColour, 1).isNull() && greyShare(shot, teacherArea) > 0.5;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(tileGrey(),
                              qPrintable(QStringLiteral("teacher colour at %1, grey share %2")
                                             .arg(describe(areaOf(shot, teacherColour, 1)))
                                             .arg(greyShare(shot, teacherArea))),
                              8000);
    save(shot, QStringLiteral("video_e2e_teacher_gone"));
    // The student's own picture goes on.
    QVERIFY(!areaOf(shot, studentColour).isNull());
}

void tst_videotiles_e2e::restartedTeacherComesBack()
{
    QVERIFY(!classWindow.isEmpty());
    QVERIFY2(startTeacher(), qPrintable(teacher->stderrText()));
    QRect area;
    QTRY_VERIFY_WITH_TIMEOUT(!(area = areaOf(grabWindow(classWindow), teacherColour)).isNull(), 30000);
    QVERIFY2(area.intersects(teacherArea), qPrintable(describe(area) + " / " + describe(teacherArea)));
    QVERIFY(greyShare(grabWindow(classWindow), teacherArea) < 0.2);
}

QTEST_MAIN(tst_videotiles_e2e)
#include "tst_videotiles_e2e.moc"
