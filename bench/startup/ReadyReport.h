#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

// Once the event loop runs: print "ready <realtime ns> <VmRSS kB> <CPU time µs>" and quit. The CPU
// time (user + system, all threads) is steadier than the wall clock on a busy machine.
inline void reportWhenLoopRuns()
{
    QTimer::singleShot(0, [] {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpuUs = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL
            + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        long long rssKb = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        std::printf("ready %lld %lld %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, rssKb, cpuUs);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
