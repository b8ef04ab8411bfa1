// singleapp_helper <app id> first
//     prints "running=0|1", then one line "received:<text>" per message; ends on the text "quit";
//     on the text "spawn" starts "sleep 60" on its own and prints "spawned:<pid>".
// singleapp_helper <app id> send <text> <timeout ms>
//     prints "running=0|1" and "sent=0|1"; exit code 0 either way, like a second start.
#include "QtSingleApplication.h"

#include <QProcess>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    QtSingleApplication app(id, argc, argv);
    QTextStream out(stdout);
    out << "running=" << (app.isRunning() ? 1 : 0) << Qt::endl;

    if (mode == QLatin1String("send")) {
        if (argc < 5)
            return 2;
        const bool sent = app.sendMessage(QString::fromUtf8(argv[3]), QString::fromLocal8Bit(argv[4]).toInt());
        out << "sent=" << (sent ? 1 : 0) << Qt::endl;
        return 0;
    }

    QObject::connect(&app, &QtSingleApplication::messageReceived, &app, [&](const QString &text) {
        out << "received:" << text << Qt::endl;
        if (text == QLatin1String("quit"))
            app.quit();
        qint64 pid = 0;
        if (text == QLatin1String("spawn") && QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &pid))
            out << "spawned:" << pid << Qt::endl;
    });
    // Never outlive a test that forgot us.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
