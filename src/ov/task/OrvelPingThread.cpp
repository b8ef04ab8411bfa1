#include "OrvelPingThread.h"

#include <ping.h>

#include <QFile>
#include <QMutexLocker>
#include <QtDebug>

OrvelPingThread::OrvelPingThread(QObject *parent)
    : QThread(parent)
    , m_ping(creatPingInstance())
{
}

OrvelPingThread::~OrvelPingThread()
{
    // Interruption first: a run that has not reached start yet then leaves it out, and one that
    // has is ended by stop. release() frees the library object once nothing uses it.
    requestInterruption();
    m_ping->stop();
    wait();
    m_ping->release();
    m_ping = nullptr;
}

void OrvelPingThread::startPing(const QString &host, int count)
{
    if (isRunning())
        return;
    {
        QMutexLocker lock(&m_lock);
        m_host = host;
        m_count = count;
    }
    start(QThread::InheritPriority);
}

void OrvelPingThread::stopPing()
{
    requestInterruption();
    m_ping->stop();
}

void OrvelPingThread::run()
{
    QString host;
    int count;
    {
        QMutexLocker lock(&m_lock);
        host = m_host;
        count = m_count;
    }
    const int code = m_ping->init(QFile::encodeName(host).constData(), PingIPv4, count, kTimeoutMs);
    if (code != 0) {
        qInfo() << "ping initialize failed: Error Code is " << code;
        emit sigPingFinished(false, 0);
        return;
    }
    if (isInterruptionRequested())
        return;
    m_ping->start(&OrvelPingThread::onReply, this);
}

void OrvelPingThread::onReply(unsigned long roundTripTime, int resultCode, const void *context)
{
    qInfo() << "roundTripTime: " << roundTripTime << "reslutCode: " << resultCode;
    auto *self = static_cast<OrvelPingThread *>(const_cast<void *>(context));
    emit self->sigPingFinished(resultCode == 0, roundTripTime);
}
