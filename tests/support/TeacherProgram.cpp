/*
 * Drives the running teacher program from its sign-in window into a started class, and reads named
 * rectangles out of its log. enterClass works in stages, and each stage polls for something that
 * can be observed (a window, a colour in a screen grab, a recorded request, a message at the
 * student) before the next input is sent. That order matters, since every click is aimed at a
 * place the stage before has found. The first stage that fails ends the run through fail with its
 * own text.
 */
#include "TeacherProgram.h"

#include "PeerProcess.h"
#include "StandInService.h"
#include "XdoTool.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace TeacherProgram {
namespace {

// The id is decimal text; text that is no number turns into 0, for which Qt grabs the whole
// screen.
QImage grab(const QString &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong())).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The selected row of the teacher's class list: the first 40 rows of its coral (#F06450) down the
// list's left edge (x 30, left of the clock-in picture); null when there is none.
QRect selectedClassRow(const QImage &home)
{
    const QRgb coral = qRgb(0xf0, 0x64, 0x50);
    int run = 0;
    for (int y = 0; y < home.height(); ++y) {
        run = (home.pixel(30, y) & 0xffffff) == (coral & 0xffffff) ? run + 1 : 0;
        // Coral from y 100 on reaches a run of 40 at y 139, so the top is 139 - 40 + 1 = 100. The
        // height of 50 is also the step enterClass takes to the next row.
        if (run == 40)
            return QRect(0, y - run + 1, 300, 50);
    }
    return QRect();
}

// Returns false in every case, so a caller can record the reason and leave in one statement; a
// null error is allowed.
bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what;
    return false;
}

} // namespace

QMap<QString, QRect> placesInLog(const QString &log, const QString &head)
{
    // The newest occurrence counts; without one the map stays empty.
    const int at = log.lastIndexOf(head);
    QMap<QString, QRect> places;
    if (at < 0)
        return places;
    const QString line = log.mid(at + head.size()).section(QLatin1Char('\n'), 0, 0);
    // The text "send 10,-4 120x40" gives the key send with QRect(10, -4, 120, 40). A name that
    // comes twice keeps its last rectangle.
    static const QRegularExpression place(QStringLiteral("(\\S+) (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    auto it = place.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        places.insert(m.captured(1), QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                                           m.captured(5).toInt()));
    }
    return places;
}

bool enterClass(QProcess &program, const StandInService &standin, PeerProcess &student, const QString &classId,
                QString *error)
{
    const qint64 pid = program.processId();
    QString login;
    if (!QTest::qWaitFor([&] { return !(login = XdoTool::visibleWindows(pid).value(0)).isEmpty(); }, 20000))
        return fail(error, QStringLiteral("no sign-in window"));
    const StandInService::Account t = StandInService::teacher();
    if (!XdoTool::typeSignIn(login, t.username, t.password))
        return fail(error, QStringLiteral("cannot type the sign-in"));
    // An empty list does not count as signed in: the sign-in window may be gone before the home
    // window shows.
    if (!QTest::qWaitFor(
            [&] { return !XdoTool::visibleWindows(pid).isEmpty() && !XdoTool::visibleWindows(pid).contains(login); },
            20000))
        return fail(error, QStringLiteral("the sign-in window stays"));
    const QString home = XdoTool::visibleWindows(pid).first();

    // The home window selects the second class of the day by itself; the row below it is the third.
    QRect selected;
    if (!QTest::qWaitFor([&] { return !(selected = selectedClassRow(grab(home))).isNull(); }, 20000))
        return fail(error, QStringLiteral("no selected class row"));
    // Proves that the click picked the wanted class: a row with another id leaves this false until
    // the time runs out.
    const auto detailsAsked = [&] {
        for (const StandInService::Request &r : standin.requestsTo(QStringLiteral("/PcTeacher/getClassInfo"))) {
            if (r.field(QStringLiteral("cid")) == classId)
                return true;
        }
        return false;
    };
    // A selected row at (0, 100) of 300 x 50 has its centre at (149, 124), so the click lands at
    // (149, 174).
    if (!XdoTool::clickAt(home, selected.center() + QPoint(0, selected.height())))
        return fail(error, QStringLiteral("cannot click the class row"));
    if (!QTest::qWaitFor(detailsAsked, 20000))
        return fail(error, QStringLiteral("the class's details were not asked for"));
    QRect start;
    if (!QTest::qWaitFor([&] { return (start = XdoTool::teacherStartClassButton(grab(home))).isValid(); }, 20000))
        return fail(error, QStringLiteral("no start button"));
    if (!XdoTool::clickAt(home, start.center()))
        return fail(error, QStringLiteral("cannot click the start button"));
    // The teacher's arrival (message 103) tells that the program is in the class; a box asking
    // whether to enter a class again would be answered with Return.
    const bool arrived = QTest::qWaitFor(
        [&] {
            if (!student.messages(103).isEmpty())
                return true;
            // Return goes to the other windows only until the class information has been
            // requested; later windows get no key.
            for (const QString &id : XdoTool::visibleWindows(pid)) {
                if (id != home && standin.requestsTo(QStringLiteral("/PcClass/classInfo")).isEmpty())
                    XdoTool::run({"key", "--window", id, "Return"});
            }
            return false;
        },
        40000);
    return arrived || fail(error, QStringLiteral("the student did not see the teacher arrive"));
}

} // namespace TeacherProgram
