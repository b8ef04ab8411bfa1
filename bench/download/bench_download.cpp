// bench_download <url> <destination> <md5>
// Downloads one file through the program's HTTP client with the MD5 check on and prints the
// elapsed wall time in milliseconds ("ms=<n>"). Hosts and the extra CA come from the deployment
// file named by TARVO_DEPLOY_CONFIG.
#include "app/OrvelStartup.h"
#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelHttpManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // As the program sets it at its start.
    OrvelStartup::setAllocatorOptions();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_download <url> <destination> <md5>\n");
        return 2;
    }
    // Keep the benchmark's output to its result.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QFile::remove(args.at(2));

    int rc = 1;
    QElapsedTimer clock;
    clock.start();
    OrvelHttpFileRequest *request = OrvelHttpManager::instance().download(args.at(1), args.at(2), args.at(3), 0, false);
    QObject::connect(request, &OrvelHttpFileRequest::onSuccess, &app, [&rc] { rc = 0; });
    QObject::connect(request, &OrvelHttpFileRequest::onFail, &app, [](int type, int code, const QString &err) {
        std::fprintf(stderr, "download failed: %d %d %s\n", type, code, qPrintable(err));
    });
    QObject::connect(request, &OrvelHttpFileRequest::onFinish, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.exec();
    std::printf("ms=%lld\n", static_cast<long long>(clock.elapsed()));
    return rc;
}
