// The real teacher edition under Xvfb: bin/tarvo-teacher against the stand-in, signed in by real
// X input, its home window read from the screen and worked by real clicks: clock-in, the memo
// page (through a recording xdg-open placed first on PATH) and Start Class, which reaches the
// live class's own request to the service.
#include "DeployStandIn.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include "utils/OrvelHelper.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

namespace {
// Colours of the home window's own drawing, unique on it: the coral of Start Class, the selected
// row and the clock-in picture; the green of the clocked-in picture; the grey of "not available".
const QRgb kCoral = qRgb(0xf0, 0x64, 0x50);
const QRgb kGreen = qRgb(0x21, 0xb5, 0x73);
const QRgb kGrey = qRgb(0xbe, 0xc8, 0xc8);
const QRgb kWhite = qRgb(0xff, 0xff, 0xff);
// The left column (teacher, clock, clock-in, class list) is this wide; the details lie right of it.
const int kLeftColumn = 300;
const int kRowHeight = 50;

QImage grab(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

bool is(const QImage &image, int x, int y, QRgb colour)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
}

// The first y from `from` down column x where at least `length` pixels in a row have the colour; -1 when none.
int runDown(const QImage &image, int x, QRgb colour, int length, int from = 0)
{
    int run = 0;
    for (int y = from; y < image.height(); ++y) {
        run = is(image, x, y, colour) ? run + 1 : 0;
        if (run == length)
            return y - length + 1;
    }
    return -1;
}

// The clock-in picture: a 200 x 55 pill in the left column, centred at x 150. Its rectangle, and
// in *look the colour it shows (coral: clock-in possible; green: clocked in; grey: not available).
// Read down x 100, between its clock mark and its text.
QRect clockButton(const QImage &image, QRgb *look)
{
    int best = -1;
    for (QRgb colour : {kCoral, kGreen, kGrey}) {
        const int top = runDown(image, 100, colour, 45, 30);
        if (top >= 0 && (best < 0 || top < best)) {
            best = top;
            *look = colour;
        }
    }
    return best < 0 ? QRect() : QRect(kLeftColumn / 2 - 100, best - 1, 200, 55);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class tst_teacher_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void teacherSignsInClocksInOpensMemoAndStartsClass();

private:
    void saveShot(const QImage &image, const QString &name);
    StandInService standin;
    QProcess program;
    QString openedLog;
};

void tst_teacher_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    const QString deploy = TestSupport::testTmpDir() + "/tarvo-deploy.ini";
    QVERIFY(DeployStandIn::writeFile(standin, deploy));

    // The desktop's opener of web pages, first on PATH: it writes down what it is asked to open.
    const QString tools = TestSupport::testTmpDir() + "/tools";
    openedLog = TestSupport::testTmpDir() + "/opened.txt";
    const QString opener = TestSupport::writeFile(
        tools + "/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(openedLog).toUtf8());
    QVERIFY(!opener.isEmpty());
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment env = RealProgram::environment(deploy);
    env.insert("PATH", tools + ':' + env.value("PATH"));
    QVERIFY2(RealProgram::start(program, "tarvo-teacher", env), qPrintable(program.errorString()));
}

void tst_teacher_e2e::cleanupTestCase()
{
    RealProgram::stop(program);
}

void tst_teacher_e2e::saveShot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(dir + '/' + name + ".png");
}

void tst_teacher_e2e::teacherSignsInClocksInOpensMemoAndStartsClass()
{
    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);
    const auto account = StandInService::teacher();
    QVERIFY(XdoTool::typeSignIn(login, account.username, account.password));

    // The teacher's sign-in, on the teacher base.
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/PcTeacher/login").size(), 1, 20000);
    const StandInService::Request signIn = standin.requestsTo("/PcTeacher/login").first();
    QCOMPARE(signIn.path, QStringLiteral("/NV1/PcTeacher/login"));
    QCOMPARE(signIn.field("username"), account.username);
    QCOMPARE(signIn.field("password"), OrvelHelper::getMd5(account.password));
    QCOMPARE(signIn.field("source"), QStringLiteral("16"));
    QVERIFY(standin.requestsTo("/PcStudents/login").isEmpty());

    // The home window asks for the day's list and the clock-in state, then for the details of
    // the class it selected by itself: 5000501, the first booked class of the sample day.
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/PcTeacher/getClassInfo").isEmpty(), 20000);
    QCOMPARE(standin.requestsTo("/PcTeacher/getClassInfo").first().path, QStringLiteral("/NV1/PcTeacher/getClassInfo"));
    QCOMPARE(standin.requestsTo("/PcTeacher/getClassInfo").first().field("cid"), QStringLiteral("5000501"));
    QCOMPARE(standin.requestsTo("/PcTeacher/getScheduleByDay").value(0).path, QStringLiteral("/NV1/PcTeacher/getScheduleByDay"));
    QTRY_VERIFY_WITH_TIMEOUT(!standin.requestsTo("/Teachers/checkClock").isEmpty(), 20000);
    QCOMPARE(standin.requestsTo("/Teachers/checkClock").first().path, QStringLiteral("/NV1/Teachers/checkClock"));
    QVERIFY(standin.requestsTo("/PcStudents/getBookedClassListNew").isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!XdoTool::visibleWindows(pid).contains(login), 20000);
    QString home;
    QTRY_VERIFY_WITH_TIMEOUT(!(home = XdoTool::visibleWindows(pid).value(0)).isEmpty(), 20000);

    // On screen: the clock-in picture offers the clock-in once the check has answered, and the
    // second of the day's rows is the selected one.
    QImage shot;
    QRect clock;
    QRgb look = 0;
    QTRY_VERIFY_WITH_TIMEOUT((clock = clockButton(shot = grab(home), &look)).isValid() && look == kCoral, 20000);
    QRect start;
    QTRY_VERIFY_WITH_TIMEOUT((start = XdoTool::teacherStartClassButton(shot = grab(home))).isValid(), 20000);
    saveShot(shot, "teacher_e2e_home");
    const int listTop = runDown(shot, 30, kWhite, 20, clock.bottom() + 1);
    QVERIFY(listTop > clock.bottom());
    const int selectedTop = runDown(shot, 30, kCoral, kRowHeight - 10, listTop);
    QVERIFY2(qAbs(selectedTop - (listTop + kRowHeight)) <= 3,
             qPrintable(QStringLiteral("list at %1, selected row at %2").arg(listTop).arg(selectedTop)));
    QCOMPARE(runDown(shot, 30, kCoral, kRowHeight - 10, selectedTop + kRowHeight), -1); // one row only

    // A real click on clock-in: the service hears it, and the picture turns to the clocked-in one.
    QVERIFY(standin.requestsTo("/Teachers/clockIn").isEmpty());
    QVERIFY(XdoTool::clickAt(home, clock.center().x(), clock.center().y()));
    QTRY_COMPARE_WITH_TIMEOUT(standin.requestsTo("/Teachers/clockIn").size(), 1, 20000);
    QCOMPARE(standin.requestsTo("/Teachers/clockIn").first().method, QStringLiteral("POST"));
    QCOMPARE(standin.requestsTo("/Teachers/clockIn").first().path, QStringLiteral("/NV1/Teachers/clockIn"));
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        saveShot(shot = grab(home), "teacher_e2e_clocked_in");
        return clockButton(shot, &look).isValid() && look == kGreen;
    }(), 20000);

    // Memo, right of Start Class: a one-time token, then the desktop opens the memo page of 5000501.
    QVERIFY(XdoTool::clickAt(home, start.right() + 20 + 50, start.center().y()));
    QTRY_VERIFY_WITH_TIMEOUT(!readAll(openedLog).isEmpty(), 20000);
    const QStringList opened = readAll(openedLog).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened.first().startsWith(standin.httpBase() + "/Web/Index/fast_login_tch?token="), qPrintable(opened.first()));
    QVERIFY2(opened.first().endsWith("/teacher/tplus?cid=5000501"), qPrintable(opened.first()));
    QCOMPARE(standin.requestsTo("/PcTeacher/fastLandToken").size(), 1);

    // Start Class. A class whose end has passed (the sample class ends at 10:55 Beijing time) first
    // asks whether to enter again: Return answers Yes. The live class then asks the service for
    // the class it was given.
    QVERIFY(standin.requestsTo("/PcClass/classInfo").isEmpty());
    QVERIFY(XdoTool::clickAt(home, start.center().x(), start.center().y()));
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        if (!standin.requestsTo("/PcClass/classInfo").isEmpty())
            return true;
        for (const QString &id : XdoTool::visibleWindows(pid)) {
            if (id != home) {
                XdoTool::run({"windowfocus", id});
                XdoTool::run({"key", "--window", id, "Return"});
            }
        }
        return false;
    }(), 30000);
    const StandInService::Request join = standin.requestsTo("/PcClass/classInfo").first();
    QCOMPARE(join.field("cid"), QStringLiteral("5000501"));
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_MAIN(tst_teacher_e2e)
#include "tst_teacher_e2e.moc"
