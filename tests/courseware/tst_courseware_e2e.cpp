// Courseware end to end under Xvfb: the real program signed in as the student, in a class whose
// only courseware is a 12-page PDF (each page a band of its own colour), with tarvo-peer as the
// teacher and a second tarvo-peer as a classmate. The first page shows; the teacher's page turn,
// its drawn line (sent through the program's own shape-to-message code) and the line's undo show
// on the student's screen; a shape for another page turns the student there; a classmate cannot
// turn the class's page; hostile messages leave the class running. The PDF's main line answers 404,
// so the page comes from the backup line.
// The PDF engine is a plugin: nothing of it (nor of the other libraries loaded on demand) is mapped
// while the sign-in window shows; the plugin beside the program is mapped once the page shows.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PdfFiles.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kClassId = QStringLiteral("5000501");
const QColor kInk(128, 0, 255); // the teacher's pen: a violet no band, text or toast has

QImage grabWindow(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong())).toImage();
}

bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The box around the pixels of about this colour inside `within`, null when fewer than `minimum`.
QRect areaOf(const QImage &shot, const QColor &colour, const QRect &within, int minimum, int tolerance = 6)
{
    QRect box;
    int found = 0;
    const QRect inside = within & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (near(shot.pixel(x, y), colour, tolerance)) {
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

// The files mapped into the process, one per line as /proc/<pid>/maps names them.
QString mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

QJsonObject imOf(int type, const QJsonObject &data)
{
    return {{"type", type}, {"data", data}, {"receiver", ""}};
}

} // namespace

class tst_courseware_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstPageShows();
    void pageCameFromTheBackupLine();
    void teacherTurnsToPageFour();
    void teacherLineShowsAndGoesWithItsUndo();
    void shapeForAnotherPageTurnsThere();
    void classmateCannotTurnThePage();
    void hostileMessagesLeaveTheClassRunning();

private:
    bool overrideClassMaterial(const QString &pdfUrl, const QString &backupUrl, const QString &md5);
    // The band of the page shown: the box of its colour in the class window, null when absent.
    QRect waitForBand(int page, int timeoutMs = 20000);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    std::unique_ptr<PeerProcess> classmate;
    QImage shot;
};

// The class information the program gets for the class, with the PDF its only courseware.
bool tst_courseware_e2e::overrideClassMaterial(const QString &pdfUrl, const QString &backupUrl, const QString &md5)
{
    if (!DeployStandIn::use(standin))
        return false;
    OrvelHelper::setRoleTypeForTesting(OrvelRole::STUDENT);
    const StandInService::Account account = StandInService::student();
    OrvelRequest *login = OrvelHttpApi::requestStudentLogin(account.username, account.password);
    QSignalSpy loginDone(login, &OrvelRequest::onFinish);
    QSignalSpy loginOk(login, &OrvelRequest::onSuccess);
    if (!loginDone.wait(15000) || loginOk.isEmpty())
        return false;
    OrvelRequest *info = OrvelHttpApi::requestClassInfo(kClassId);
    QSignalSpy infoDone(info, &OrvelRequest::onFinish);
    QSignalSpy infoOk(info, &OrvelRequest::onSuccess);
    if (!infoDone.wait(15000) || infoOk.isEmpty())
        return false;
    QJsonObject data = QJsonDocument::fromJson(infoOk.first().first().toString().toUtf8()).object().value("data").toObject();
    QJsonObject material = data.value("material").toObject();
    material.remove("animation_course");
    material.insert("mainurl", pdfUrl);
    material.insert("backurl", backupUrl);
    material.insert("md5", md5);
    data.insert("material", material);
    return standin.setAnswerData(QStringLiteral("/PcClass/classInfo"), data);
}

void tst_courseware_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    standin.trustCa();
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));

    const QString pdfPath = TestSupport::testTmpDir() + QStringLiteral("/bands.pdf");
    QVERIFY(PdfFiles::writeBandPdf(pdfPath, 12));
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QString md5 = standin.publishFile(QStringLiteral("bands-e2e.pdf"), pdf.readAll());
    QVERIFY(!md5.isEmpty());
    // The main line (plain HTTP) has lost the file; the backup line (the other listener) has it.
    QVERIFY(standin.setFault({{"path", "/files/bands-e2e.pdf"}, {"scheme", "http"}, {"status", 404}}));
    QVERIFY(overrideClassMaterial(standin.httpBase() + QStringLiteral("/files/bands-e2e.pdf"),
                                  standin.httpsBase() + QStringLiteral("/files/bands-e2e.pdf"), md5));

    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();
    QVERIFY(RealProgram::start(program, QStringLiteral("tarvo"), RealProgram::environment(deployPath)));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const QString atSignIn = mappedFiles(pid);
    QVERIFY(atSignIn.contains(QLatin1String("libQt5Widgets")));
    for (const char *onDemand : {"libtarvo_pdf.so", "libpoppler", "libtarvo_effects.so", "libopencv", "libmosquitto",
                               "libcrypto", "libtarvo_keychain.so", "libqt5keychain", "libsodium", "liboping",
                               "libspdlog", "libfmt", "libtarvo_media.so", "libQt5Multimedia", "libpulse",
                               "libopus"})
        QVERIFY2(!atSignIn.contains(QLatin1String(onDemand)), onDemand);
    const StandInService::Account student = StandInService::student();
    QVERIFY(XdoTool::typeSignIn(login, student.username, student.password));
    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login),
                             20000);
    const QString home = XdoTool::visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, QStringLiteral("teacher"), kClassId));
    QVERIFY2(teacher->waitFor(QStringLiteral("ready")), qPrintable(teacher->stderrText()));

    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = XdoTool::firstJoinButton(home)).isNull(), 20000);
    QVERIFY(XdoTool::clickAt(home, join.x(), join.y()));
    QTRY_VERIFY_WITH_TIMEOUT((classWindow = XdoTool::newWindow(pid, {home})).size() > 0, 20000);
    QVERIFY(teacher->waitForMessage(103));
}

void tst_courseware_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    if (classmate)
        classmate->finish();
    teacher.reset();
    classmate.reset();
    RealProgram::stop(program);
}

QRect tst_courseware_e2e::waitForBand(int page, int timeoutMs)
{
    QRect band;
    QTest::qWaitFor(
        [&] {
            shot = grabWindow(classWindow);
            band = areaOf(shot, PdfFiles::bandColour(page), shot.rect(), 4000);
            return !band.isNull();
        },
        timeoutMs);
    return band;
}

void tst_courseware_e2e::firstPageShows()
{
    const QRect band = waitForBand(0, 30000);
    save(shot, QStringLiteral("courseware_e2e_page1"));
    QVERIFY2(!band.isNull(), "page 1's band is not on the screen");
    QVERIFY(band.width() > 200);
    // Rendered by the plugin beside the program.
    const QString maps = mappedFiles(program.processId());
    QVERIFY(maps.contains(TestSupport::binaryDir() + QStringLiteral("/bin/libtarvo_pdf.so")));
}

void tst_courseware_e2e::pageCameFromTheBackupLine()
{
    QStringList lines;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/files/bands-e2e.pdf")))
        lines << r.raw.value("scheme").toString();
    QCOMPARE(lines, (QStringList{"http", "https"}));
}

void tst_courseware_e2e::teacherTurnsToPageFour()
{
    teacher->send(imOf(301, {{"classid", kClassId}, {"mtlid", "7002"}, {"prePage", 3}, {"toPage", 4}}));
    const QRect band = waitForBand(3);
    save(shot, QStringLiteral("courseware_e2e_page4"));
    QVERIFY2(!band.isNull(), "page 4's band is not on the screen");
    QVERIFY(areaOf(shot, PdfFiles::bandColour(0), shot.rect(), 4000).isNull());
}

void tst_courseware_e2e::teacherLineShowsAndGoesWithItsUndo()
{
    QRect band = waitForBand(3);
    QVERIFY(!band.isNull());
    // A line across the middle of the band, from a tenth to nine tenths of the page's width.
    teacher->send({{"shape", QJsonObject{{"type", 2},
                                         {"points", QJsonArray{QJsonArray{1000, 5000}, QJsonArray{9000, 5000}}},
                                         {"color", kInk.name()},
                                         {"size", 6},
                                         {"page", 3}}}});
    // Where it belongs: its ends a tenth of the page in from each side, in the band's middle (a toast
    // may lie over it for a moment at first).
    const int slack = qMax(6, band.width() / 50);
    QRect line;
    const auto inPlace = [&] {
        return !line.isNull() && qAbs(line.left() - (band.left() + band.width() / 10)) <= slack
            && qAbs(line.right() - (band.left() + band.width() * 9 / 10)) <= slack
            && qAbs(line.center().y() - band.center().y()) <= slack;
    };
    QTest::qWaitFor(
        [&] {
            shot = grabWindow(classWindow);
            line = areaOf(shot, kInk, band, 200, 30);
            return inPlace();
        },
        20000);
    save(shot, QStringLiteral("courseware_e2e_line"));
    QVERIFY2(!line.isNull(), "the teacher's line is not on page 4");
    QVERIFY2(inPlace(), qPrintable(QStringLiteral("line at %1..%2, y %3; band %4..%5")
                                       .arg(line.left()).arg(line.right()).arg(line.center().y())
                                       .arg(band.left()).arg(band.right())));

    teacher->send(imOf(305, {{"classid", kClassId}, {"page", 3}}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            shot = grabWindow(classWindow);
            return areaOf(shot, kInk, band, 200, 30).isNull();
        },
        20000));
    QVERIFY(!waitForBand(3).isNull());
}

void tst_courseware_e2e::shapeForAnotherPageTurnsThere()
{
    teacher->send({{"shape", QJsonObject{{"type", 2},
                                         {"points", QJsonArray{QJsonArray{2000, 5000}, QJsonArray{8000, 5000}}},
                                         {"color", kInk.name()},
                                         {"size", 6},
                                         {"page", 5}}}});
    const QRect band = waitForBand(5);
    QVERIFY2(!band.isNull(), "page 6's band is not on the screen");
    QTRY_VERIFY_WITH_TIMEOUT(!areaOf(grabWindow(classWindow), kInk, band, 150, 30).isNull(), 20000);
    save(grabWindow(classWindow), QStringLiteral("courseware_e2e_page6"));
}

void tst_courseware_e2e::classmateCannotTurnThePage()
{
    const StandInService::Account mate{QStringLiteral("student02@example.com"), QStringLiteral("pass5678"),
                                       QStringLiteral("30002")};
    classmate = std::make_unique<PeerProcess>();
    QVERIFY(classmate->start(deployPath, mate.username, mate.password, QStringLiteral("student"), kClassId));
    QVERIFY2(classmate->waitFor(QStringLiteral("ready")), qPrintable(classmate->stderrText()));
    classmate->send(imOf(301, {{"classid", kClassId}, {"mtlid", "7002"}, {"prePage", 8}, {"toPage", 9}}));
    // The teacher, in the same class, hears it: the message has gone round.
    QVERIFY(teacher->waitForMessage(301));
    QTest::qWait(1500);
    QVERIFY(!waitForBand(5, 2000).isNull());
    QVERIFY(areaOf(shot, PdfFiles::bandColour(8), shot.rect(), 4000).isNull());
}

void tst_courseware_e2e::hostileMessagesLeaveTheClassRunning()
{
    const QList<QJsonObject> hostile{
        imOf(300, {{"atPage", 1}, {"objectdetail", "{not json"}}),
        imOf(300, {{"objectdetail", R"({"element":{"page":99999,"ptArray":[1,2],"type":1},"version":1})"}}),
        imOf(300, {{"objectdetail", R"({"element":{"page":1,"ptArray":["x",-1,1e300],"size":1e12},"version":1})"}}),
        imOf(304, {{"page", -7}, {"text", "x"}, {"rect", QJsonArray{1, 2}}}),
        imOf(304, {{"page", 2}, {"text", QString(100000, QLatin1Char('w'))}, {"rect", "no"}}),
        imOf(305, {{"page", 1e18}}),
        imOf(303, {{"toPage", -3}}),
        imOf(301, {{"toPage", 1000}}),
        imOf(411, {{"seconds", -60}}),
        imOf(502, {{"x", "a"}, {"isOn", true}, {"width", 1e308}}),
        imOf(685, {{"type", "pdf"}}),
        imOf(702, {{"classid", QJsonArray{}}}),
    };
    for (const QJsonObject &message : hostile)
        teacher->send(message);
    teacher->send(imOf(301, {{"classid", kClassId}, {"mtlid", "7002"}, {"prePage", 1}, {"toPage", 2}}));
    // The turn after them still arrives and shows: the program took each of them and went on.
    const QRect band = waitForBand(1);
    save(shot, QStringLiteral("courseware_e2e_after_hostile"));
    QVERIFY2(!band.isNull(), "page 2's band is not on the screen");
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(XdoTool::visibleWindows(program.processId()).contains(classWindow));
}

QTEST_MAIN(tst_courseware_e2e)
#include "tst_courseware_e2e.moc"
