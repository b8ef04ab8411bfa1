#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Real X input and window lookup through xdotool, for tests that drive the real programs under Xvfb.
namespace XdoTool {

// One xdotool call: true when it succeeded, its standard output (trimmed) in *out.
bool run(const QStringList &args, QString *out = nullptr);

// The visible windows that xdotool finds with the given search options (e.g. {"--pid", "123"}).
QStringList search(const QStringList &filter);
// The visible windows of one process.
QStringList visibleWindows(qint64 pid);
QString windowName(const QString &id);
QRect windowGeometry(const QString &id);
// The visible window of the process that is not one of `known`; empty when there is none.
QString newWindow(qint64 pid, const QStringList &known);

// Focuses the window and clicks the left button at a point given in the window's coordinates.
bool clickAt(const QString &window, int x, int y);
inline bool clickAt(const QString &window, const QPoint &at) { return clickAt(window, at.x(), at.y()); }

// Clicks the left button at a point of the screen (global coordinates), e.g. a place the program logged.
bool clickOnScreen(const QPoint &at);

// The middle of the first enabled "Start Class" button of the student's home window (its own blue,
// #55AAF5) in reading order, found in a picture of the window as the X server shows it; a null
// point when there is none.
QPoint firstJoinButton(const QString &window);

// The teacher's home window: its "Start Class" button (the first row right of the 300 px left
// column with 100 pixels of its coral, #F06450, side by side; "Memo" has only a coral border), as a
// 120 x 40 rectangle in the picture; null when there is none.
QRect teacherStartClassButton(const QImage &home);

// Signs in on the program's sign-in window by real input: a click into the account box, the
// account typed, Tab, the password typed, Return.
bool typeSignIn(const QString &loginWindow, const QString &username, const QString &password);

} // namespace XdoTool
