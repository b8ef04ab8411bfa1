// An animated lesson with the real program under Xvfb: student01 runs the real program, tarvo-peer
// is the teacher of a class whose material is the stand-in's animated lesson. The lesson comes down
// and is unpacked as the courseware does it, plays in the real browser, follows the teacher's page
// turns and choices, and with the teacher's hand control a choice clicked in the window reaches the
// teacher. The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "ScreenPixels.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {
const QString kClass = QStringLiteral("5000501");
const QString kStudent = QStringLiteral("30001");

// The stand-in lesson's pages are solid red, green and blue; a chosen choice turns amber.
const QColor kPageColours[3] = { QColor(0xd0, 0x30, 0x30), QColor(0x30, 0xa0, 0x40), QColor(0x30, 0x50, 0xd0) };
const QColor kChosen(0xff, 0xb4, 0x00);

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;

using ScreenPixels::grab;
using ScreenPixels::pixelsNear;

// The middle of choice i in the stage (the player's layout: the choices' band from 62 % to 82 % of
// the stage's height, 84 % of its width from 8 %, a choice 30 % of the band wide every 35 %).
QPoint choiceCentre(const QRect &stage, int i)
{
    const double x = 0.08 + 0.84 * (0.35 * i + 0.15);
    return QPoint(stage.x() + int(stage.width() * x), stage.y() + int(stage.height() * 0.72));
}
} // namespace

class tst_animation_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void firstPageShows();
    void teachersTurnIsFollowed();
    void clickedChoiceReachesTheTeacher();
    void teachersChoiceShows();

private:
    bool programLogHas(const QString &text);
    // The lesson's stage on the screen as the program last logged it; null before.
    QRect stage();
    // The share of the stage's right-hand side (beside the choices and texts) in a colour.
    bool stageShows(const QColor &colour);
    void send(int type, const QJsonObject &data);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString programLog;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    bool failed = false;
};

bool tst_animation_e2e::programLogHas(const QString &text)
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog.contains(text);
}

QRect tst_animation_e2e::stage()
{
    programLogHas(QString());
    const QRegularExpression line(QStringLiteral("lesson band on screen: (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    QRect rect;
    auto it = line.globalMatch(programLog);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        rect = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return rect;
}

bool tst_animation_e2e::stageShows(const QColor &colour)
{
    const QRect s = stage();
    if (s.width() < 100 || s.height() < 50)
        return false;
    // The upper right of the stage: the page's picture only.
    const QRect probe(s.x() + s.width() * 3 / 4, s.y() + s.height() / 20, s.width() / 5, s.height() / 10);
    const QImage shot = grab(probe);
    return pixelsNear(shot, shot.rect(), colour, 30) > shot.width() * shot.height() * 8 / 10;
}

void tst_animation_e2e::send(int type, const QJsonObject &data)
{
    teacher->send(QJsonObject { { "type", type }, { "data", data }, { "receiver", "" } });
}

void tst_animation_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();

    QProcessEnvironment env = RealProgram::environment(deployPath);
    // The browser's sandbox cannot start as root; the program itself never turns it off.
    if (::geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The program's log is read here: where the lesson's stage lies, what the page reported.
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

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
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, { home })).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
}

void tst_animation_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    RealProgram::stop(program);
    programLogHas(QString());
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << programLog.right(30000);
}

void tst_animation_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_animation_e2e::firstPageShows()
{
    // The lesson came down and was unpacked by the courseware; the player reports it ready once.
    QTRY_VERIFY_WITH_TIMEOUT(programLogHas(QStringLiteral("lesson 7002: 3 pages")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/EventCollect/collect")).size() > 0, true, 20000);
    int ready = 0;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/EventCollect/collect")))
        ready += r.field(QStringLiteral("event_type")) == QLatin1String("103");
    QCOMPARE(ready, 1);
    QTRY_VERIFY_WITH_TIMEOUT(stageShows(kPageColours[0]), 20000);
}

void tst_animation_e2e::teachersTurnIsFollowed()
{
    send(301, QJsonObject { { "classid", kClass }, { "mtlid", "7002" }, { "prePage", 0 }, { "toPage", 2 } });
    QTRY_VERIFY_WITH_TIMEOUT(stageShows(kPageColours[1]), 20000);
}

void tst_animation_e2e::clickedChoiceReachesTheTeacher()
{
    const QRect s = stage();
    const QPoint choice = choiceCentre(s, 1);
    const QRect around(choice - QPoint(20, 10), QSize(40, 20));

    // Without hand control the board takes the click: nothing reaches the lesson.
    QVERIFY(XdoTool::run({ "mousemove", QString::number(choice.x()), QString::number(choice.y()) }));
    QVERIFY(XdoTool::run({ "click", "1" }));
    QTest::qWait(1500);
    QCOMPARE(teacher->messages(702).size(), 0);
    QCOMPARE(pixelsNear(grab(around), QRect(0, 0, 40, 20), kChosen, 30), 0);

    // The teacher hands the lesson to the student: the click picks the choice.
    const int sent = teacher->events("sent").size();
    send(402, QJsonObject { { "classid", kClass }, { "enabled", 1 }, { "type", 32 }, { "uid", kStudent } });
    QVERIFY(teacher->waitFor("sent", sent + 1));
    // The grant travels on its own: click until the lesson answers.
    for (int attempt = 0; attempt < 20 && teacher->messages(702).isEmpty(); ++attempt) {
        QVERIFY(XdoTool::run({ "click", "1" }));
        teacher->waitForMessage(702, 1, 1000);
    }
    QVERIFY2(!teacher->messages(702).isEmpty(), qPrintable(teacher->stderrText()));
    const QJsonObject data = teacher->messages(702).first().value("data").toObject();
    QCOMPARE(data.value("page").toInt(), 1);
    QCOMPARE(data.value("choice").toInt(), 1);
    QCOMPARE(data.value("prePage").toInt(), 1);
    QCOMPARE(data.value("toPage").toInt(), 2);
    QCOMPARE(data.value("classid").toString(), kClass);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(grab(around), QRect(0, 0, 40, 20), kChosen, 30) > 400, 10000);
}

void tst_animation_e2e::teachersChoiceShows()
{
    const QRect s = stage();
    const QPoint third = choiceCentre(s, 2);
    const QRect around(third - QPoint(20, 10), QSize(40, 20));
    QCOMPARE(pixelsNear(grab(around), QRect(0, 0, 40, 20), kChosen, 30), 0);
    send(702, QJsonObject { { "page", 1 }, { "choice", 2 }, { "classid", kClass }, { "prePage", 1 }, { "toPage", 2 } });
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(grab(around), QRect(0, 0, 40, 20), kChosen, 30) > 400, 20000);
}

QTEST_MAIN(tst_animation_e2e)
#include "tst_animation_e2e.moc"
