#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Watches the machine's CPU load from the kernel's counters (/proc/stat): highLoad once the busy
// share stayed at or above kHighPercent for kHighSamples samples in a row, and not again before it
// fell below kCalmPercent.
class OvCpuMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 2000;
    static constexpr int kHighPercent = 90;
    static constexpr int kCalmPercent = 70;
    static constexpr int kHighSamples = 3;

    explicit OvCpuMonitor(QObject *parent = nullptr);

    void start(int intervalMs = kIntervalMs);
    void stop();
    // Another counters file, for tests.
    void setStatPath(const QString &path);
    // Reads the counters once and judges the share since the last sample.
    void sample();

    // Busy and total jiffies of the "cpu" line of a /proc/stat text; false when there is none.
    static bool parseStat(const QByteArray &text, quint64 *busy, quint64 *total);

signals:
    void highLoad(int percent);

private:
    QTimer m_timer;
    QString m_path = QStringLiteral("/proc/stat");
    bool m_havePrevious = false;
    quint64 m_busy = 0;
    quint64 m_total = 0;
    int m_highRun = 0;
    bool m_warned = false;
};
