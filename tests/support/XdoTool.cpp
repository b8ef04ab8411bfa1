/*
 * Sends mouse and keyboard input and looks up windows through xdotool, and finds buttons by their
 * colour in pictures of a window. Each xdotool call goes through run, which waits for the process
 * to end, so one input is issued before the next begins. The lookups drop run's result and give an
 * empty or null value on failure, while the click and typing functions return it. The button
 * finders give coordinates within the picture, which fit clickAt when the picture shows the same
 * window.
 */
#include "XdoTool.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

namespace XdoTool {

bool run(const QStringList &args, QString *out)
{
    QProcess p;
    // Error text goes to the test's own error output and stays out of the ids and names that are
    // parsed.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("xdotool"), args);
    // A failed call leaves out untouched, so the lookups below keep the empty string they start
    // with.
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

QStringList search(const QStringList &filter)
{
    QString out;
    run(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + filter, &out);
    // Without skipping empty parts, empty output would count as one window with an empty id.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList visibleWindows(qint64 pid)
{
    return search({QStringLiteral("--pid"), QString::number(pid)});
}

QString windowName(const QString &id)
{
    QString name;
    run({QStringLiteral("getwindowname"), id}, &name);
    return name;
}

QRect windowGeometry(const QString &id)
{
    QString out;
    run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &out);
    // Moving keeps the size and resizing keeps the corner, so the lines may come in any order:
    // X=10 and WIDTH=200 give columns 10 to 209.
    QRect r;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            r.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            r.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            r.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            r.setHeight(value);
    }
    return r;
}

QString newWindow(qint64 pid, const QStringList &known)
{
    for (const QString &id : visibleWindows(pid)) {
        if (!known.contains(id))
            return id;
    }
    return QString();
}

QPoint firstJoinButton(const QString &window)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(WId(window.toULongLong())).toImage();
    const QRgb blue = qRgb(0x55, 0xaa, 0xf5);
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        // Goes one column past the picture, so that a run touching the right edge is still judged.
        for (int x = 0; x <= shot.width(); ++x) {
            if (x < shot.width() && (shot.pixel(x, y) & 0xffffff) == (blue & 0xffffff)) {
                ++run;
                continue;
            }
            // A row of it as wide as the button (92 px with its border): one of the button's top
            // rows; its middle lies 14 rows lower.
            if (run >= 80 && run <= 92)
                return QPoint(x - run / 2, y + 14);
            run = 0;
        }
    }
    return QPoint();
}

QRect teacherStartClassButton(const QImage &home)
{
    const QRgb coral = qRgb(0xf0, 0x64, 0x50);
    const int leftColumn = 300;
    const QImage image = home.convertToFormat(QImage::Format_RGB32);
    // Points outside the picture count as not coral, which stops the walk to the left at the edge
    // and allows y + 10 below the last row.
    const auto is = [&image, coral](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height()
            && (image.pixel(x, y) & 0xffffff) == (coral & 0xffffff);
    };
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = leftColumn; x < image.width(); ++x) {
            run = is(x, y) ? run + 1 : 0;
            if (run == 100) {
                // Below the rounded corners the run starts at the button's left edge.
                int left = x - run + 1;
                // A run that reaches 100 at x 507 began at 408; ten rows lower the coral may start
                // at 400, and that becomes the left edge.
                while (is(left - 1, y + 10))
                    --left;
                return QRect(left, y - 1, 120, 40);
            }
        }
    }
    return QRect();
}

bool clickOnScreen(const QPoint &at)
{
    run({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    // Move and click share one call, so the click comes after the awaited move.
    return run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

bool clickAt(const QString &window, int x, int y)
{
    run({QStringLiteral("windowfocus"), window}); // without a window manager the click decides
    // A move with --sync waits for the pointer to move: away first, in case it is already there.
    run({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    // Only this call decides the result; a failed focus or first move is not reported.
    return run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

bool typeSignIn(const QString &loginWindow, const QString &username, const QString &password)
{
    // The point is fixed in the window's coordinates and has to follow the account box if the
    // layout changes. The typed text names no window and goes to whatever has the focus, so the
    // click must come first. The chain stops at the first failed step.
    return clickAt(loginWindow, 320, 270) && run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), username})
           && run({QStringLiteral("key"), QStringLiteral("Tab")})
           && run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), password})
           && run({QStringLiteral("key"), QStringLiteral("Return")});
}

} // namespace XdoTool
