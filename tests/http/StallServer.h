#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A one-shot HTTP server on loopback that answers with a body of `total` bytes but sends only
// the first `first` bytes, then waits for sendRest(). With total < 0 it sends no length and ends
// the body by closing the connection. Only for faults the stand-in cannot pin to the byte.
class StallServer : public QTcpServer
{
    Q_OBJECT

public:
    StallServer(qint64 first, qint64 total)
        : m_first(first)
        , m_total(total)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            m_socket = nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, &StallServer::onRequest);
            // The request may have arrived before we connected.
            onRequest();
        });
    }

    QString url(const QString &name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(name); }

    void sendMore(int bytes)
    {
        if (m_socket)
            m_socket->write(QByteArray(bytes, 'm'));
    }

    // The request has arrived and the first part of the answer is sent.
    bool answered() const { return m_answered; }
    // The client has closed (or aborted) the connection it made.
    bool clientGone() const { return m_answered && (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState); }

    void sendRest()
    {
        if (!m_socket)
            return;
        const qint64 rest = (m_total < 0 ? m_first : m_total) - m_first;
        m_socket->write(QByteArray(int(qMax<qint64>(0, rest)), 'r'));
        if (m_total < 0)
            m_socket->disconnectFromHost();
    }

private:
    void onRequest()
    {
        if (!m_socket)
            return;
        m_request += m_socket->readAll();
        if (!m_request.contains("\r\n\r\n") || m_answered)
            return;
        m_answered = true;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        head += m_total >= 0 ? "Content-Length: " + QByteArray::number(m_total) + "\r\n" : QByteArray("Connection: close\r\n");
        m_socket->write(head + "\r\n" + QByteArray(int(m_first), 'f'));
    }

    qint64 m_first;
    qint64 m_total;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    bool m_answered = false;
};
