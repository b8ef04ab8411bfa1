#include "XdoTool.h"

#include <QProcess>

namespace XdoTool {

bool run(const QStringList &args, QString *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("xdotool"), args);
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

bool clickAt(const QString &window, int x, int y)
{
    run({QStringLiteral("windowfocus"), window}); // without a window manager the click decides
    // A move with --sync waits for the pointer to move: away first, in case it is already there.
    run({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    return run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

bool typeSignIn(const QString &loginWindow, const QString &username, const QString &password)
{
    return clickAt(loginWindow, 320, 270) && run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), username})
           && run({QStringLiteral("key"), QStringLiteral("Tab")})
           && run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), password})
           && run({QStringLiteral("key"), QStringLiteral("Return")});
}

} // namespace XdoTool
