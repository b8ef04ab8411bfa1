// Face stickers in a real class under Xvfb, against the stand-in service and a private broker:
// student01 runs the real program with the generated camera showing the drawn face; tarvo-peer is
// the teacher and, as the other student, student02. The teacher's sticker message puts the cat on
// the program's own picture (its own tile on the screen and what the teacher receives); the other
// student's sticker message changes nothing; "none_filter" takes the cat off again.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "RealProgram.h"
#include "PeerProcess.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {
const QString kClass = QStringLiteral("5000501");
const QString kProgram = QStringLiteral("30001");

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;
using XdoTool::windowGeometry;

// The cat's ears are orange (#ff8c1a); nothing else in the drawn face or its wall is.
bool catOrange(QRgb c)
{
    return qRed(c) > 215 && qGreen(c) > 95 && qGreen(c) < 180 && qBlue(c) < 90;
}

int orangeIn(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += catOrange(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}
} // namespace

class tst_stickers_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noStickerAtFirst();
    void teachersCatOnTheOwnPicture();
    void studentsStickerChangesNothing();
    void noneFilterTakesItOff();

private:
    // The orange pixels of the program's picture as the teacher peer has it now (-1: no picture).
    int orangeAtTheTeacher();
    // The orange pixels of the program's class window on the screen.
    int orangeOnTheScreen();

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    std::unique_ptr<PeerProcess> classmate;
    int snapshots = 0;
    int screenBaseline = 0; // orange of the window's own artwork, before any sticker
};

int tst_stickers_e2e::orangeAtTheTeacher()
{
    const QString path = TestSupport::testTmpDir() + QStringLiteral("/snapshot-%1.png").arg(++snapshots);
    teacher->send({{"engine", "snapshot"}, {"uid", kProgram}, {"path", path}});
    if (!teacher->waitFor(QStringLiteral("live-snapshot"), snapshots, 10000))
        return -1;
    QImage image(path);
    return image.isNull() ? -1 : orangeIn(image, image.rect());
}

int tst_stickers_e2e::orangeOnTheScreen()
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return orangeIn(screen, windowGeometry(classWindow));
}

void tst_stickers_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();
    // Only the program's camera shows the face; the peers keep their colour bars.
    const QString faceDeploy = TestSupport::testTmpDir() + QStringLiteral("/face-deploy.ini");
    QFile::remove(faceDeploy);
    QVERIFY(QFile::copy(deployPath, faceDeploy));
    {
        QSettings ini(faceDeploy, QSettings::IniFormat);
        ini.setValue(QStringLiteral("live/test_face"), true);
    }

    QVERIFY(RealProgram::start(program, QStringLiteral("tarvo"), RealProgram::environment(faceDeploy)));
    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, student.username, student.password));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty() && !visibleWindows(pid).contains(login), 20000);
    const QString home = visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", kClass));
    classmate = std::make_unique<PeerProcess>();
    QVERIFY(classmate->start(deployPath, "student02@example.com", "pass5678", "student", kClass));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    QVERIFY2(classmate->waitFor("ready"), qPrintable(classmate->stderrText()));

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, {home})).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
    const auto programPictured = [this] {
        for (const QJsonObject &e : teacher->events(QStringLiteral("live-first-frame"))) {
            if (e.value(QStringLiteral("uid")).toString() == kProgram)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(programPictured(), 20000);
}

void tst_stickers_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    if (classmate)
        classmate->finish();
    RealProgram::stop(program);
}

void tst_stickers_e2e::noStickerAtFirst()
{
    QCOMPARE(orangeAtTheTeacher(), 0);
    screenBaseline = orangeOnTheScreen();
}

void tst_stickers_e2e::teachersCatOnTheOwnPicture()
{
    teacher->send({{"type", 801}, {"data", QJsonObject{{"bundleType", 0}, {"bundleItem", "cat"}}}, {"receiver", ""}});
    // The members get the picture with the cat, and the program's own tile shows the same.
    QTRY_VERIFY_WITH_TIMEOUT(orangeAtTheTeacher() > 80, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(orangeOnTheScreen() > screenBaseline + 80, 20000);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    screen.save(TestSupport::testTmpDir() + QStringLiteral("/cat-on-screen.png"));
}

void tst_stickers_e2e::studentsStickerChangesNothing()
{
    classmate->send({{"type", 801}, {"data", QJsonObject{{"bundleType", 0}, {"bundleItem", "none_filter"}}}, {"receiver", ""}});
    // The message travels to every member (the teacher gets it too); two seconds of pictures
    // later the cat is still on the program's picture.
    QVERIFY2(teacher->waitForMessage(801), qPrintable(teacher->stderrText()));
    const int counted = teacher->events(QStringLiteral("live-frames")).size();
    QVERIFY(teacher->waitFor(QStringLiteral("live-frames"), counted + 4));
    QVERIFY(orangeAtTheTeacher() > 80);
    QVERIFY(orangeOnTheScreen() > screenBaseline + 80);
}

void tst_stickers_e2e::noneFilterTakesItOff()
{
    teacher->send({{"type", 801}, {"data", QJsonObject{{"bundleType", 0}, {"bundleItem", "none_filter"}}}, {"receiver", ""}});
    QTRY_COMPARE_WITH_TIMEOUT(orangeAtTheTeacher(), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(orangeOnTheScreen() <= screenBaseline + 10, 20000);
}

QTEST_MAIN(tst_stickers_e2e)
#include "tst_stickers_e2e.moc"
