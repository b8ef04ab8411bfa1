// The real program in a class under Xvfb, against the stand-in service and a private broker, with
// tarvo-peer as the other members: student01 signs in by typed X input and joins from its class
// card; the teacher (a peer) sees the announcement; the broker dies and comes back while the class
// runs; the teacher moves the class on; the student closes the class window after its question.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "XdoTool.h"
#include "StandInService.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;
using XdoTool::windowName;

bool xdotool(const QStringList &args) { return XdoTool::run(args); }
QSize windowSize(const QString &id) { return XdoTool::windowGeometry(id).size(); }
} // namespace

class tst_class_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void signInAndJoinFromTheCard();
    void teacherSeesTheAnnouncement();
    void brokerRestartKeepsTheClass();
    void teachersNextClassIsFollowed();
    void closingAfterTheQuestionLeaves();

private:
    // Class-in ("0") or class-out ("1") reports as the stand-in recorded them: "cid/is_change".
    QStringList reports(const QString &ioType) const;
    QStringList classInfoRequests() const;
    bool programLogHas(const QString &text, int count = 1);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString programLog;
    QString home;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    std::unique_ptr<PeerProcess> classmate;
    bool failed = false;
};

QStringList tst_class_e2e::reports(const QString &ioType) const
{
    QStringList list;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcClass/classIo"))) {
        if (r.field(QStringLiteral("io_type")) == ioType)
            list << r.field(QStringLiteral("cid")) + QLatin1Char('/') + r.field(QStringLiteral("is_change"));
    }
    return list;
}

QStringList tst_class_e2e::classInfoRequests() const
{
    // The peers ask for the class information too: only the program's session counts, known by
    // the schedule that only the program asks for.
    const auto sessionOf = [](const StandInService::Request &r) { return r.raw.value("sessionId").toString(); };
    const QVector<StandInService::Request> schedule = standin.requestsTo(QStringLiteral("/PcStudents/getBookedClass"));
    const QString session = schedule.isEmpty() ? QString() : sessionOf(schedule.first());
    QStringList list;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcClass/classInfo"))) {
        if (!session.isEmpty() && sessionOf(r) == session)
            list << r.field(QStringLiteral("cid"));
    }
    return list;
}

bool tst_class_e2e::programLogHas(const QString &text, int count)
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog.count(text) >= count;
}

void tst_class_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    // Every class began two minutes ago: running now, far from the students' one-hour limit.
    QVERIFY(standin.setClassesBeganAgo(120));
    // No current notice: its dialog would sit over the home window.
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVO_DEPLOY_CONFIG", deployPath);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // No secret store here: the program goes on without remembering the password.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestSupport::testTmpDir() + "/no-bus");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
}

void tst_class_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    if (classmate)
        classmate->finish();
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    programLogHas(QString());
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << programLog.right(20000);
}

void tst_class_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_class_e2e::signInAndJoinFromTheCard()
{
    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(clickAt(login, QPoint(320, 270)));
    QVERIFY(xdotool({"type", "--delay", "20", student.username}));
    QVERIFY(xdotool({"key", "Tab"}));
    QVERIFY(xdotool({"type", "--delay", "20", student.password}));
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty() && !visibleWindows(pid).contains(login), 20000);
    home = visibleWindows(pid).first();
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/PcStudents/getBookedClass").isEmpty(), 20000);

    // The teacher is in the class before the student comes.
    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", "5000501"));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));

    // The 10:30 class is today's first one not yet completed: its card's button comes first.
    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(classInfoRequests().isEmpty());
    QVERIFY(clickAt(home, join));
    QTRY_COMPARE_WITH_TIMEOUT(classInfoRequests(), QStringList{"5000501"}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(reports("0"), QStringList{"5000501/0"}, 20000);

    // The class window opens beside the home window, at its own size.
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, {home})).isEmpty(), 20000);
    const QString title = windowName(classWindow);
    QVERIFY2(title == QString::fromUtf8("课堂") || title == "Class Room", qPrintable(title));
    QCOMPARE(windowSize(classWindow), QSize(1120, 652));
    QVERIFY(visibleWindows(pid).contains(home));
}

void tst_class_e2e::teacherSeesTheAnnouncement()
{
    QVERIFY(teacher);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));
    const QJsonObject seen = teacher->messages(103).first();
    QCOMPARE(seen.value("sender").toObject(),
             QJsonObject({{"userId", "30001"}, {"userType", 1}, {"classId", "5000501"}}));

    const QJsonObject data = seen.value("data").toObject();
    const QString avatar = data.value("userInfo").toObject().value("avatar").toString();
    QVERIFY2(avatar == standin.httpBase() + "/files/avatar-30001.png"
                 || avatar == standin.httpsBase() + "/files/avatar-30001.png",
             qPrintable(avatar));
    const QString capabilities = QStringLiteral(
        R"([{"function":403,"supportType":["trophy","love","fairyStick","car","great","thumbs"]},)"
        R"({"function":685,"supportType":["pdf","animation"]},)"
        R"({"function":405,"supportType":["1","2","3","4","5","6","7","8","9","10"]}])");
    const QJsonObject expected{{"classid", "5000501"},
                               {"clientVersion", "2.0.4.0"},
                               {"source", "15"},
                               {"video_local_play_capability", 1},
                               {"userInfo", QJsonObject{{"name", "Lily Chen"}, {"avatar", avatar}}},
                               {"compatibleData", capabilities}};
    QCOMPARE(data, expected);
    // Sent as the announcement, and once more when the program sees the teacher's video in the
    // channel (so that a newcomer learns of it); each reaches the teacher once, though two IM
    // engines and the live channel carry it.
    QTest::qWait(500);
    const QList<QJsonObject> all = teacher->messages(103);
    QVERIFY2(all.size() <= 2, qPrintable(QString::number(all.size())));
    for (const QJsonObject &again : all)
        QCOMPARE(again, seen);
}

void tst_class_e2e::brokerRestartKeepsTheClass()
{
    const qint64 pid = program.processId();
    // The broker dies as in a crash; the program's engines lose it and fail to come back while it
    // is away (the watchdog tries every 3 s).
    broker.stop(true);
    QTRY_VERIFY_WITH_TIMEOUT(programLogHas("mqtt connection lost") && programLogHas("tim connection lost"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(programLogHas("mqtt login failed"), 10000);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));

    // Listen where the engines show that they are back, the program's and the teacher's (whose
    // next message must reach the program): the MQTT engine's heartbeat (at its sign-in and every
    // 10 s) and the Tencent stand-in's sign-in note.
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    listener.start(QStringLiteral("mosquitto_sub"),
                   {"-h", broker.host(), "-p", QString::number(broker.port()), "-v", "-t",
                    "tp/tarvo/signal/room_heartbeat", "-t", "tarvo-standin/tim/+/session/+"});
    QVERIFY(listener.waitForStarted(5000));
    QString heard;
    const auto backInClass = [&](const QString &uid) {
        heard += QString::fromUtf8(listener.readAllStandardOutput());
        bool beat = false;
        bool tim = false;
        for (const QString &line : heard.split('\n', Qt::SkipEmptyParts)) {
            const int space = line.indexOf(' ');
            const QString topic = line.left(space);
            const QJsonObject payload = QJsonDocument::fromJson(line.mid(space + 1).toUtf8()).object();
            if (topic == "tp/tarvo/signal/room_heartbeat")
                beat = beat
                    || (payload.value("sender").toString() == uid
                        && payload.value("data").toObject().value("room").toString() == "5000501");
            else
                tim = tim || (topic.endsWith("/session/" + uid) && payload.value("userId").toString() == uid);
        }
        return beat && tim;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(backInClass("30001"), qPrintable(heard), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(backInClass(StandInService::teacher().id), qPrintable(heard), 30000);
    listener.kill();
    listener.waitForFinished(3000);

    // Still in the same class: the window stays, no class-out report, no second class-in report.
    QCOMPARE(newWindow(pid, {home}), classWindow);
    QVERIFY(reports("1").isEmpty());
    QCOMPARE(reports("0"), QStringList{"5000501/0"});
}

void tst_class_e2e::teachersNextClassIsFollowed()
{
    const qint64 pid = program.processId();
    // A classmate waits in the next class; the same account cannot sit in two classes at once, so
    // it is the other student.
    classmate = std::make_unique<PeerProcess>();
    const QString password = QStringLiteral("pass5678");
    QVERIFY(classmate->start(deployPath, "student02@example.com", password, "student", "5000502"));
    QVERIFY2(classmate->waitFor("ready"), qPrintable(classmate->stderrText()));

    // The teacher's engines are back too; its 107 reaches the program.
    teacher->send({{"type", 107}, {"data", QJsonObject{{"classid", "5000502"}}}, {"receiver", ""}});
    QVERIFY(teacher->waitFor("sent"));
    QCOMPARE(teacher->events("sent").last().value("type").toInt(), 107);
    QVERIFY(!teacher->events("sent").last().value("uuid").toString().isEmpty());

    // Leave the class (its out report), then in to the next one; a student following the teacher
    // joins as a plain join (is_change "0").
    QTRY_COMPARE_WITH_TIMEOUT(reports("1"), QStringList{"5000501/0"}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(classInfoRequests(), QStringList({"5000501", "5000502"}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(reports("0"), QStringList({"5000501/0", "5000502/0"}), 20000);
    QVERIFY2(teacher->waitForMessage(104), qPrintable(teacher->stderrText()));
    QCOMPARE(teacher->messages(104).first().value("sender").toObject().value("userId").toString(),
             QStringLiteral("30001"));

    // A new class window; the old one is gone.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(pid).size() == 2 && !visibleWindows(pid).contains(classWindow), 20000);
    classWindow = newWindow(pid, {home});
    QVERIFY(!classWindow.isEmpty());

    // The student announces itself in the new class.
    QVERIFY2(classmate->waitForMessage(103), qPrintable(classmate->stderrText()));
    const QJsonObject seen = classmate->messages(103).first();
    QCOMPARE(seen.value("sender").toObject().value("classId").toString(), QStringLiteral("5000502"));
    QCOMPARE(seen.value("data").toObject().value("classid").toString(), QStringLiteral("5000502"));
    QVERIFY(teacher->finish());
}

void tst_class_e2e::closingAfterTheQuestionLeaves()
{
    const qint64 pid = program.processId();
    QVERIFY(classmate);
    QVERIFY(reports("1") == QStringList{"5000501/0"});
    // The close button at the right end of the title bar.
    const QSize size = windowSize(classWindow);
    QVERIFY(clickAt(classWindow, QPoint(size.width() - 21, 21)));
    QString question;
    QTRY_VERIFY_WITH_TIMEOUT(!(question = newWindow(pid, {home, classWindow})).isEmpty(), 10000);
    // Nothing happens before the answer.
    QTest::qWait(300);
    QCOMPARE(reports("1"), QStringList{"5000501/0"});
    QVERIFY(visibleWindows(pid).contains(classWindow));

    // Yes is the default button.
    xdotool({"windowfocus", question});
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(reports("1"), QStringList({"5000501/0", "5000502/0"}), 20000);
    QVERIFY2(classmate->waitForMessage(104), qPrintable(classmate->stderrText()));
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(pid), QStringList{home}, 20000);
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_MAIN(tst_class_e2e)
#include "tst_class_e2e.moc"
