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
    // release() stops a running series and returns once the library no longer calls us back.
    m_ping->release();
    m_ping = nullptr;
    wait();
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
    if (m_ping)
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
    m_ping->start(&OrvelPingThread::onReply, this);
}

void OrvelPingThread::onReply(unsigned long roundTripTime, int resultCode, const void *context)
{
    qInfo() << "roundTripTime: " << roundTripTime << "reslutCode: " << resultCode;
    auto *self = static_cast<OrvelPingThread *>(const_cast<void *>(context));
    emit self->sigPingFinished(resultCode == 0, roundTripTime);
}
