// bench_zip gen <folder> <megabytes>   writes a run folder of log-like text files
// bench_zip zip <folder> <archive>     packs it as the log upload does
// bench_zip unzip <archive> <folder>   unpacks it as the unzip worker does
#include "log/OrvelLogUploader.h"
#include "task/OrvelUnzipThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

// Fills eight files of about equal size. A size of 0 still creates them, but empty.
static bool generate(const QString &folder, qint64 megabytes)
{
    // Files like a long run's: action logs, an engine log, message logs, some in sub-folders.
    const QStringList files = {"action.log", "agora.log", "mqttMsg.log", "im/imsdk.log", "im/action.log",
                               "engine/rtc.log", "engine/rtc.1.log", "crash/crash-1-11.txt"};
    const QStringList words = {"request url :", "request finish :", "mqtt message", "roundTripTime:",
                               "live engine init success", "onRcvMessage type", "page", "draw",
                               "{\"type\":103,\"uuid\":\"", "classId", "user", "volume", "network quality"};
    // The fixed seed makes repeated runs of one build write the same text, so their timings
    // compare.
    QRandomGenerator gen(42);
    const qint64 total = megabytes * 1024 * 1024;
    // Split evenly, rounding down: 3 megabytes are 3145728 bytes, or 393216 for each of the eight
    // files.
    const qint64 perFile = total / files.size();
    for (const QString &name : files) {
        const QString path = folder + "/" + name;
        // Opening a file does not create its folders, so this makes the sub-folders and the run
        // folder itself.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QByteArray chunk;
        qint64 written = 0;
        int second = 0;
        // Checked once per 1000 lines, so a file ends up to one block above its share.
        while (written < perFile) {
            chunk.clear();
            for (int i = 0; i < 1000; ++i) {
                // The offsets keep each field at a fixed width without padding: hours 10 to 23,
                // minutes and seconds 10 to 59, milliseconds 100 to 999. For second = 3725 the
                // stamp starts 11:22:35.
                chunk += QByteArray::number(10 + second / 3600 % 14) + ':' + QByteArray::number(10 + second / 60 % 50)
                    + ':' + QByteArray::number(10 + second % 50) + ':' + QByteArray::number(100 + gen.bounded(900))
                    + "  I  " + words.at(int(gen.bounded(words.size()))).toUtf8() + ' '
                    + QByteArray::number(gen.generate()) + ' ' + QByteArray::number(gen.bounded(100000)) + "\r\n";
                // Steps of 0 to 2 let neighbouring lines share most of their stamp, while the
                // random numbers vary.
                second += int(gen.bounded(3));
            }
            f.write(chunk);
            written += chunk.size();
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_zip gen|zip|unzip <from> <to>\n");
        return 2;
    }
    // Exit code 0 is success, 1 a failed job, 2 wrong usage or an unknown mode.
    const QString mode = args.at(1);
    if (mode == "gen")
        return generate(args.at(2), args.at(3).toLongLong()) ? 0 : 1;
    if (mode == "zip")
        return OrvelLogUploader::zipFolder(args.at(2), args.at(3)) ? 0 : 1;
    if (mode == "unzip") {
        QString error;
        const bool ok = OrvelUnzipThread::extractArchive(args.at(2), args.at(3), &error);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return ok ? 0 : 1;
    }
    return 2;
}
