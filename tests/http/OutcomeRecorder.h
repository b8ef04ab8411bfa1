/*
 * Turns the signals of a request into a list of strings that a test can compare whole, so a
 * doubled, missing or misordered signal shows up. Build it before control returns to the event
 * loop, or earlier signals are lost.
 */
#pragma once

#include "http/OrvelHttpFileRequest.h"
#include "http/OrvelRequest.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

// Records every outcome signal of one request, in order: "success", "fail:<type>:<code>", "quit",
// "finish"; and whether the request object is gone.
class OutcomeRecorder : public QObject
{
    Q_OBJECT

public:
    // The request's type is known only here: the signals are looked up through it, and m_quit
    // hides it from the rest of the class.
    template<typename Request>
    explicit OutcomeRecorder(Request *request)
        : m_object(request)
    {
        connect(request, &Request::onSuccess, this, [this](const QString &text) {
            events << QStringLiteral("success");
            response = text;
        });
        connect(request, &Request::onFail, this, [this](int type, int code, const QString &err) {
            events << QStringLiteral("fail:%1:%2").arg(type).arg(code);
            errorText = err;
        });
        connect(request, &Request::onQuit, this, [this] { events << QStringLiteral("quit"); });
        connect(request, &Request::onFinish, this, [this] { events << QStringLiteral("finish"); });
        QPointer<Request> guarded(request);
        // The guard makes quit() harmless once the request has been deleted.
        m_quit = [guarded] {
            if (guarded)
                guarded->quit();
        };
    }

    void quit() { m_quit(); }

    bool finished() const { return events.contains(QStringLiteral("finish")); }
    bool deleted() const { return m_object.isNull(); }

    QStringList events;
    QString response;
    QString errorText;

private:
    QPointer<QObject> m_object;
    std::function<void()> m_quit;
};
