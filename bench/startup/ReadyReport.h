#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>

// Once the event loop runs: print "ready <realtime ns> <VmRSS kB>" and quit.
inline void reportWhenLoopRuns()
{
    QTimer::singleShot(0, [] {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        long long rssKb = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        std::printf("ready %lld %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, rssKb);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
