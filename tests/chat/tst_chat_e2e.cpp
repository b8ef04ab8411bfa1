// The chat end to end under Xvfb: the real program signed in as the student, in a class with
// tarvo-peer as the teacher. A line typed into the chat input with real keys reaches the peer once
// and is recorded once; the peer's line and a picture of one colour show in the class window, the
// picture fetched once into a cache file whose name comes from its address; a screen cut dragged
// with the real pointer reaches the peer as a picture of the dragged size.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include "http/OrvelImageUtils.h"

#include <QBuffer>
#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

const QString kClassId = QStringLiteral("5000501");
const QColor kPictureColour(30, 200, 60);
const int kText = 1;
const int kPicture = 2;

QImage grabWindow(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong())).toImage();
}

// The box around the pixels of exactly this colour inside `within` (every pixel looked at), null
// when fewer than `minimum` were found.
QRect areaOf(const QImage &shot, const QColor &colour, const QRect &within, int minimum)
{
    QRect box;
    int found = 0;
    const QRect inside = within & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if ((shot.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff)) {
                box |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    return found >= minimum ? box : QRect();
}

void save(const QImage &shot, const QString &name)
{
    const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QStringList filesNamed(const QString &root, const QString &name)
{
    QStringList out;
    QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

class tst_chat_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedLineReachesThePeerOnce();
    void peerLineAndPictureShow();
    void screenCutReachesThePeer();

private:
    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString home;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    QRect input; // the chat input's red border in the class window
};

void tst_chat_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    standin.trustCa();
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();
    QVERIFY(RealProgram::start(program, QStringLiteral("tarvo"), RealProgram::environment(deployPath)));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const StandInService::Account student = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, student.username, student.password));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login),
                             20000);
    home = XdoTool::visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, QStringLiteral("teacher"), kClassId));
    QVERIFY2(teacher->waitFor(QStringLiteral("ready")), qPrintable(teacher->stderrText()));

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = XdoTool::firstJoinButton(home)).isNull(), 20000);
    QVERIFY(XdoTool::clickAt(home, join.x(), join.y()));
    QTRY_VERIFY_WITH_TIMEOUT((classWindow = XdoTool::newWindow(pid, {home})).size() > 0, 20000);
    // The student's arrival (message 103) tells that the program is in the class.
    QVERIFY(teacher->waitForMessage(103));

    // The chat input carries a 1 px red border: the one pure red at the bottom of the window's
    // right half (the test pictures above it have red bars).
    const auto inputFound = [&] {
        const QImage shot = grabWindow(classWindow);
        input = areaOf(shot, Qt::red, QRect(shot.width() / 2, shot.height() - 120, shot.width() / 2, 120), 100);
        return !input.isNull();
    };
    const bool found = QTest::qWaitFor(inputFound, 20000);
    save(grabWindow(classWindow), QStringLiteral("chat_e2e_joined"));
    QVERIFY(found);
}

void tst_chat_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    teacher.reset();
    RealProgram::stop(program);
}

void tst_chat_e2e::typedLineReachesThePeerOnce()
{
    QVERIFY(!input.isNull());
    QVERIFY(XdoTool::clickAt(classWindow, input.center()));
    QVERIFY(XdoTool::run({"type", "--delay", "30", "hello class"}));
    QVERIFY(XdoTool::run({"key", "Return"}));
    QVERIFY(teacher->waitForMessage(kText));
    const QJsonObject data = teacher->messages(kText).first().value("data").toObject();
    QCOMPARE(data.value("content").toString(), QStringLiteral("hello class"));
    QCOMPARE(data.value("classid").toString(), kClassId);
    QTest::qWait(1500); // time for a second copy, should one be on its way
    QCOMPARE(teacher->messages(kText).size(), 1);
    const auto records = standin.requestsTo(QStringLiteral("/Public/saveChatContents"));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().field("content"), QStringLiteral("hello class"));
    QCOMPARE(records.first().field("msg_type"), QStringLiteral("1"));
    QCOMPARE(records.first().field("user_type"), QStringLiteral("2"));
}

void tst_chat_e2e::peerLineAndPictureShow()
{
    QImage solid(160, 120, QImage::Format_RGB32);
    solid.fill(kPictureColour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(solid.save(&buffer, "PNG"));
    QVERIFY(!standin.publishFile(QStringLiteral("solid.png"), png).isEmpty());
    const QString url = standin.httpBase() + QStringLiteral("/files/solid.png");

    teacher->send({{"type", kText},
                   {"data", QJsonObject{{"classid", kClassId}, {"content", "hi from the teacher"}, {"nickname", "T"}}},
                   {"receiver", ""}});
    teacher->send({{"type", kPicture},
                   {"data", QJsonObject{{"backurl", ""}, {"classid", kClassId}, {"md5", ""}, {"nickname", "T"},
                                        {"to", ""}, {"type", "png"}, {"url", url}}},
                   {"receiver", ""}});

    // The picture row draws it at 80 x 88 in the chat panel, below the chat's right-hand videos.
    QImage shot;
    QRect block;
    const auto shown = [&] {
        shot = grabWindow(classWindow);
        block = areaOf(shot, kPictureColour, QRect(shot.width() / 2, 0, shot.width() / 2, input.top()), 2000);
        return !block.isNull();
    };
    const bool found = QTest::qWaitFor(shown, 20000);
    save(shot, QStringLiteral("chat_e2e_class"));
    QVERIFY(found);
    QVERIFY2(block.width() >= 70 && block.height() >= 70, qPrintable(QStringLiteral("%1x%2").arg(block.width()).arg(block.height())));
    QVERIFY(block.left() >= input.left() - 20 && block.bottom() < input.top());

    QCOMPARE(standin.requestsTo(QStringLiteral("/files/solid.png")).size(), 1);
    // Cached under the name derived from the address, never under the message's own.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString derived = QFileInfo(OrvelImageUtils::localPathFor(url)).fileName();
    QCOMPARE(filesNamed(dataHome, derived).size(), 1);
    QVERIFY(filesNamed(dataHome, QStringLiteral("solid.png*")).isEmpty());
}

void tst_chat_e2e::screenCutReachesThePeer()
{
    QVERIFY(!input.isNull());
    // The screen-cut button: the second grey icon of the tool row above the input.
    const QImage shot = grabWindow(classWindow);
    const QRect cut = areaOf(shot, QColor(0x8a, 0x8f, 0x99),
                             QRect(input.left() + 28, input.top() - 50, 40, 45), 20);
    QVERIFY2(!cut.isNull(), "the screen-cut button was not found");
    const QStringList known = XdoTool::visibleWindows(program.processId());
    QVERIFY(XdoTool::clickAt(classWindow, cut.center()));
    QString dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = XdoTool::newWindow(program.processId(), known)).isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(XdoTool::windowGeometry(dialog).size(), QSize(1920, 1080), 5000);
    QTest::qWait(300);

    // Drag 300 x 150 from (700, 300), then press the strip's send button under the selection.
    QVERIFY(XdoTool::run({"mousemove", "--sync", "700", "300"}));
    QVERIFY(XdoTool::run({"mousedown", "1"}));
    QVERIFY(XdoTool::run({"mousemove", "--sync", "850", "380"}));
    QVERIFY(XdoTool::run({"mousemove", "--sync", "1000", "450"}));
    QVERIFY(XdoTool::run({"mouseup", "1"}));
    QTest::qWait(300);
    QVERIFY(XdoTool::run({"mousemove", "--sync", "977", "468", "click", "1"}));

    QVERIFY(teacher->waitForMessage(kPicture));
    const QJsonObject data = teacher->messages(kPicture).first().value("data").toObject();
    QCOMPARE(data.value("type").toString(), QStringLiteral("png"));
    const QUrl url(data.value("url").toString());
    QVERIFY2(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"), qPrintable(url.toString()));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    const QImage picture = QImage::fromData(reply->readAll(), "PNG");
    QCOMPARE(picture.size(), QSize(300, 150));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(QStringLiteral("/Public/saveChatContents")).size(), 2, 10000);
}

QTEST_MAIN(tst_chat_e2e)
#include "tst_chat_e2e.moc"
