/*
 * Turns the growing CPU counters into a busy percentage per interval and signals a lasting high
 * load. The timer calls sample, which parses the text with parseStat and compares it with the
 * previous reading. A sample without a previous reading only sets the baseline.
 */
#include "OvCpuMonitor.h"

#include <QFile>
#include <QList>

#include <utility>

OvCpuMonitor::OvCpuMonitor(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &OvCpuMonitor::sample);
}

void OvCpuMonitor::start(int intervalMs)
{
    m_havePrevious = false;
    m_highRun = 0;
    m_timer.start(intervalMs);
    sample();
}

void OvCpuMonitor::stop()
{
    m_timer.stop();
}

void OvCpuMonitor::setStatPath(const QString &path)
{
    m_path = path;
    m_havePrevious = false;
}

bool OvCpuMonitor::parseStat(const QByteArray &text, quint64 *busy, quint64 *total)
{
    for (const QByteArray &line : text.split('\n')) {
        // The trailing space picks the line for the whole machine and skips the per-core ones such
        // as cpu0.
        if (!line.startsWith("cpu "))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // cpu user nice system idle iowait irq softirq steal ...
        if (fields.size() < 5)
            return false;
        quint64 sum = 0;
        quint64 idle = 0;
        // Stops at steal: the guest times after it are already counted in user and nice.
        for (int i = 1; i < fields.size() && i <= 8; ++i) {
            bool ok = false;
            const quint64 value = fields.at(i).toULongLong(&ok);
            if (!ok)
                return false;
            sum += value;
            if (i == 4 || i == 5) // idle and iowait
                idle += value;
        }
        *busy = sum - idle;
        *total = sum;
        return true;
    }
    return false;
}

void OvCpuMonitor::sample()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    quint64 busy = 0;
    quint64 total = 0;
    if (!parseStat(file.read(64 * 1024), &busy, &total))
        return;
    const bool havePrevious = m_havePrevious;
    const quint64 previousBusy = std::exchange(m_busy, busy);
    const quint64 previousTotal = std::exchange(m_total, total);
    m_havePrevious = true;
    // Counters only grow; anything else is a different file or a reset, and starts afresh.
    if (!havePrevious || busy < previousBusy || total <= previousTotal)
        return;
    // With busy up by 190 and total by 200 this gives 95. The cap matters when idle time drops
    // back, since busy then grows more than total.
    const int percent = int(qMin<quint64>(100, (busy - previousBusy) * 100 / (total - previousTotal)));
    if (percent >= kHighPercent) {
        if (++m_highRun >= kHighSamples && !m_warned) {
            m_warned = true;
            emit highLoad(percent);
        }
    } else {
        // From 70 to 89 the run restarts but the warning stays given, so a load swinging around 90
        // signals once.
        m_highRun = 0;
        if (percent < kCalmPercent)
            m_warned = false;
    }
}
