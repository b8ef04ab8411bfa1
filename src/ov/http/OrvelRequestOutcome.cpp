/*
 * Lets a request report once and controls the release of its reply. take() leaves Pending a single
 * time and stops the timers; releaseReply() detaches, then defers the deletion.
 */
#include "http/OrvelRequestOutcome.h"

#include "http/OrvelHttpManager.h"

#include <QTimer>

OrvelRequestOutcome::OrvelRequestOutcome(QObject *owner, QNetworkReply *reply)
    : m_owner(owner)
    , m_reply(reply)
{
}

OrvelRequestOutcome::~OrvelRequestOutcome()
{
    // The timers must outlive this object: in OrvelRequest, m_timer is declared before m_outcome
    // and so destroyed after it.
    for (QTimer *timer : qAsConst(m_timers))
        timer->stop();
    releaseReply();
}

void OrvelRequestOutcome::addTimer(QTimer *timer)
{
    m_timers.append(timer);
}

bool OrvelRequestOutcome::take(Kind kind)
{
    if (m_kind != Pending)
        return false;
    m_kind = kind;
    for (QTimer *timer : qAsConst(m_timers))
        timer->stop();
    return true;
}

void OrvelRequestOutcome::stopReply()
{
    OrvelHttpManager::stopReply(m_reply, m_owner, m_replyFailed);
}

void OrvelRequestOutcome::releaseReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    stopReply();
    // Cleared so that a second call, such as the destructor's, does nothing.
    m_reply = nullptr;
    reply->deleteLater();
}

void OrvelRequestOutcome::leaveAfterSslError()
{
    if (m_reply)
        m_reply->disconnect(m_owner);
    m_replyFailed = true;
    OrvelHttpManager::instance().clearConnectionCacheLater();
}

void OrvelRequestOutcome::reportLater(std::function<void()> report)
{
    // With m_owner as context, the report is dropped if the owner is destroyed first.
    QTimer::singleShot(0, m_owner, std::move(report));
}
