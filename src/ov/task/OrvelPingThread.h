#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

class PingInstance;

// Runs ping series through the ping library off the GUI thread. Every result of a series arrives
// as sigPingFinished, queued to the GUI thread: (true, round-trip ms) for a reply, (false, time)
// for a lost or refused request, and one (false, 0) when the series cannot be set up.
class OrvelPingThread : public QThread
{
    Q_OBJECT

public:
    explicit OrvelPingThread(QObject *parent = nullptr);
    ~OrvelPingThread() override;

    // Ignored while a series is running.
    void startPing(const QString &host, int count);
    // Ends a running series early.
    void stopPing();

    static const int kTimeoutMs = 2000;

signals:
    void sigPingFinished(bool bSuccess, ulong delayTime);

protected:
    void run() override;

private:
    static void onReply(unsigned long roundTripTime, int resultCode, const void *context);

    PingInstance *m_ping = nullptr;
    mutable QMutex m_lock;
    QString m_host;
    int m_count = 0;
};
