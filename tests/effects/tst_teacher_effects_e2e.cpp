// The teacher's filters and class videos, under Xvfb with the private sound server: bin/tarvo-teacher
// holds the class, tarvo-peer is the student. The beauty configuration is held by the service, so the
// class's beauty button stays; "Cool" in its panel turns the picture the student receives bluer and
// is saved. The video list downloads a class video whose main address is gone from its backup, and
// plays it in the media window. Every press is a real click at the place the program logged.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TeacherProgram.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
// Today's third class: its material carries the class videos.
const QString kClass = QStringLiteral("5000502");
const QString kVideo = QStringLiteral("video-7001-1");

// Mean blue minus mean red over a picture.
double blueOverRed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += qBlue(line[x]) - qRed(line[x]);
    }
    return sum / (double(rgb.width()) * rgb.height());
}

// The video's colour bars filling the screen: along a line a third of the way down, at least five
// strongly coloured colours each in one run wider than a twelfth of the screen (the class window's
// own small pictures have narrow bars only).
bool barsOnTheScreen(QString *seen)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const int y = image.height() / 3;
    QMap<QRgb, int> widest;
    QRgb runColour = 0;
    int runStart = 0;
    for (int x = 0; x <= image.width(); ++x) {
        QRgb colour = 0;
        if (x < image.width()) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 150 && c.value() > 100)
                colour = qRgb(c.red() & 0xc0, c.green() & 0xc0, c.blue() & 0xc0) | 0x01000000;
        }
        if (colour != runColour) {
            if (runColour)
                widest[runColour] = qMax(widest.value(runColour), x - runStart);
            runColour = colour;
            runStart = x;
        }
    }
    int wide = 0;
    QStringList runs;
    for (auto it = widest.cbegin(); it != widest.cend(); ++it) {
        runs << QStringLiteral("#%1:%2").arg(it.key() & 0xffffff, 6, 16, QLatin1Char('0')).arg(it.value());
        wide += it.value() > image.width() / 12 ? 1 : 0;
    }
    *seen = QStringLiteral("%1 wide colours (%2)").arg(wide).arg(runs.join(QLatin1Char(' ')));
    return wide >= 5;
}
} // namespace

class tst_teacher_effects_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void coolFilterTurnsThePictureBluerAndIsSaved();
    void videoComesFromTheBackupAndPlays();

private:
    QString log();
    QMap<QString, QRect> loggedPlaces(const QString &head);
    bool waitForPlace(const QString &head, const QString &name, QRect *place, int timeoutMs = 20000);
    bool click(const QRect &place) { return XdoTool::clickOnScreen(place.center()); }
    // Blue over red of the teacher's picture as the student has it now; NaN without a picture.
    double teacherBlueness();
    QStringList savedFilters() const;

    StandInService standin;
    BrokerFixture broker;
    QProcess program;
    QString programLog;
    std::unique_ptr<PeerProcess> student;
    int snapshots = 0;
    bool failed = false;
};

QString tst_teacher_effects_e2e::log()
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog;
}

QMap<QString, QRect> tst_teacher_effects_e2e::loggedPlaces(const QString &head)
{
    return TeacherProgram::placesInLog(log(), head);
}

bool tst_teacher_effects_e2e::waitForPlace(const QString &head, const QString &name, QRect *place, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !(*place = loggedPlaces(head).value(name)).isEmpty(); }, timeoutMs);
}

double tst_teacher_effects_e2e::teacherBlueness()
{
    const QString path = TestSupport::testTmpDir() + QStringLiteral("/teacher-%1.png").arg(++snapshots);
    student->send({{"engine", "snapshot"}, {"uid", StandInService::teacher().id}, {"path", path}});
    if (!student->waitFor(QStringLiteral("live-snapshot"), snapshots, 10000))
        return qQNaN();
    const QImage image(path);
    return image.isNull() ? qQNaN() : blueOverRed(image);
}

QStringList tst_teacher_effects_e2e::savedFilters() const
{
    QStringList names;
    for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcTeacher/saveFaceBeautySelected")))
        names << r.field(QStringLiteral("filter_name"));
    return names;
}

void tst_teacher_effects_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    standin.trustCa();
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    // The beauty configuration does not come while the class runs, and the first class video's
    // main address is gone.
    QVERIFY(standin.setFault({{"path", QStringLiteral("/NV1/PcTeacher/getFaceBeautyConfig")}, {"hang", true}}));
    QVERIFY(standin.setFault({{"path", QStringLiteral("/files/%1.mp4").arg(kVideo)}, {"status", 404}}));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    const QString deployPath = broker.deployConfigPath();

    // The student is in the class before the teacher comes.
    const StandInService::Account s = StandInService::student();
    student = std::make_unique<PeerProcess>();
    QVERIFY(student->start(deployPath, s.username, s.password, QStringLiteral("student"), kClass));
    QVERIFY2(student->waitFor(QStringLiteral("ready")), qPrintable(student->stderrText()));

    program.setProcessEnvironment(RealProgram::environment(deployPath));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + QStringLiteral("/bin/tarvo-teacher"), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    QString error;
    QVERIFY2(TeacherProgram::enterClass(program, standin, *student, kClass, &error),
             qPrintable(error + QLatin1Char('\n') + log().right(4000)));
    const auto teacherPictured = [this] {
        for (const QJsonObject &e : student->events(QStringLiteral("live-first-frame"))) {
            if (e.value(QStringLiteral("uid")).toString() == StandInService::teacher().id)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(teacherPictured(), 20000);
}

void tst_teacher_effects_e2e::cleanupTestCase()
{
    if (student)
        student->finish();
    student.reset();
    RealProgram::stop(program);
    standin.reset(); // lets the held configuration request go
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << log().right(20000);
}

void tst_teacher_effects_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_teacher_effects_e2e::coolFilterTurnsThePictureBluerAndIsSaved()
{
    double before = qQNaN();
    QTRY_VERIFY_WITH_TIMEOUT(!qIsNaN(before = teacherBlueness()), 20000);
    QVERIFY(savedFilters().isEmpty());

    // The configuration request still runs, so the beauty button is there.
    QRect beautyButton;
    QVERIFY2(waitForPlace(QStringLiteral("bottom tool buttons on screen:"), QStringLiteral("btnBeauty"), &beautyButton),
             qPrintable(log().right(4000)));
    QVERIFY(click(beautyButton));
    QRect cool;
    QVERIFY2(waitForPlace(QStringLiteral("beauty filters on screen:"), QStringLiteral("Cool"), &cool),
             qPrintable(log().right(4000)));
    QVERIFY(click(cool));

    QTRY_COMPARE_WITH_TIMEOUT(savedFilters(), QStringList{QStringLiteral("Cool")}, 20000);
    // What the student receives turns clearly bluer.
    double after = before;
    QVERIFY2(QTest::qWaitFor([&] { return (after = teacherBlueness()) > before + 12; }, 30000),
             qPrintable(QStringLiteral("blue over red %1 before, %2 after").arg(before).arg(after)));
    qInfo("blue over red %.1f before, %.1f after", before, after);
}

void tst_teacher_effects_e2e::videoComesFromTheBackupAndPlays()
{
    QRect videoButton;
    QVERIFY(waitForPlace(QStringLiteral("bottom tool buttons on screen:"), QStringLiteral("btnVideo"), &videoButton));
    QVERIFY(click(videoButton));
    QRect row;
    QVERIFY2(waitForPlace(QStringLiteral("video rows on screen:"), kVideo, &row), qPrintable(log().right(4000)));

    // The main address answers 404; the download goes to the backup once and arrives.
    const QString mainPath = QStringLiteral("/files/%1.mp4").arg(kVideo);
    const QString backupPath = QStringLiteral("/backup/%1.mp4").arg(kVideo);
    // The class's own fetch of its materials at the start may have asked the main address already.
    const int mainBefore = standin.requestsTo(mainPath).size();
    QVERIFY(standin.requestsTo(backupPath).isEmpty());
    QVERIFY(click(row));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(mainPath).size(), mainBefore + 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo(backupPath).size(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("video downloaded, video \"%1\"").arg(kVideo)), 30000);
    QString seen;
    QVERIFY2(!barsOnTheScreen(&seen), qPrintable(seen));

    // The ready row plays: the media window shows the colour bars.
    QTest::qWait(300); // the row takes its ready look
    QVERIFY(click(row));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("media: open")), 20000);
    QVERIFY2(QTest::qWaitFor([&] { return barsOnTheScreen(&seen); }, 30000), qPrintable(seen));
    qInfo().noquote() << seen;
    QCOMPARE(standin.requestsTo(mainPath).size(), mainBefore + 1);
    QCOMPARE(standin.requestsTo(backupPath).size(), 1);
}

QTEST_MAIN(tst_teacher_effects_e2e)
#include "tst_teacher_effects_e2e.moc"
