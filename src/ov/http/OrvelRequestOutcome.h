#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class QTimer;

// The one-outcome rule shared by API requests and file transfers.
//
//     pending --take(kind)--> succeeded | failed | timed out | too slow | cancelled
//
// The first take() wins and stops the request's timers; every later signal of the reply or of
// a timer finds the outcome taken and is ignored. The guard also holds the watched reply: a
// reply that reported its own error is not aborted again (it would report a second one), and a
// reply is released with the request, never before.
class OrvelRequestOutcome
{
public:
    enum Kind { Pending, Succeeded, Failed, TimedOut, TooSlow, Cancelled };

    // owner: the request object; the reply's signals are connected to it.
    OrvelRequestOutcome(QObject *owner, QNetworkReply *reply);
    ~OrvelRequestOutcome();
    OrvelRequestOutcome(const OrvelRequestOutcome &) = delete;
    OrvelRequestOutcome &operator=(const OrvelRequestOutcome &) = delete;

    // Timers stopped when the outcome is taken (the time limit, the speed window).
    void addTimer(QTimer *timer);

    // Claims the one outcome. False when one has been taken already: the caller stays silent.
    bool take(Kind kind);
    bool isTaken() const { return m_kind != Pending; }
    Kind kind() const { return m_kind; }

    // The watched reply, null once released (or when there never was one).
    QNetworkReply *reply() const { return m_reply; }
    // The reply reported its own error: stopping it later must not abort it.
    void markReplyFailed() { m_replyFailed = true; }
    // Detaches the owner from the reply and aborts it unless it is over; the reply object stays.
    void stopReply();
    // stopReply(), then the reply is deleted on the next turn of the event loop.
    void releaseReply();
    // After a TLS failure reported inside the reply's sslErrors handler: the reply fails the
    // handshake by itself (the network thread waits for us, so it is neither aborted nor torn
    // down here); the owner no longer listens, and pooled connections are forgotten afterwards.
    void leaveAfterSslError();

    // Runs report on the owner's next turn of the event loop, after its creator has connected.
    void reportLater(std::function<void()> report);

private:
    QObject *m_owner;
    QPointer<QNetworkReply> m_reply;
    QVector<QTimer *> m_timers;
    Kind m_kind = Pending;
    bool m_replyFailed = false;
};
