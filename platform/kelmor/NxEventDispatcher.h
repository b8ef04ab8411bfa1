#pragma once

#include "NxAnyContent.h"
#include "NxEventHandle.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cstring>

// The process-wide event bus. Handlers run synchronously on the calling (GUI) thread inside
// dispatchEvt. A handler may register or remove handlers (its own included) and dispatch further
// events while it runs: a handler removed during a dispatch is not called afterwards, one added during
// a dispatch is called from the next dispatch on.
class NxEventDispatcher
{
public:
    static NxEventDispatcher &instance();

    virtual ~NxEventDispatcher();

    // Adds the handle to the event's handlers. A second handle with the same id replaces the function.
    void registEventHandle(const QString &event, const NxEventHandle &handle);
    // Removes the event's handle with the same id; the function is not compared.
    void removeEventHandle(const QString &event, const NxEventHandle &handle);

    // Event names are mostly compile-time constants: these take them as they are.
    void registEventHandle(const char *event, const NxEventHandle &handle)
    {
        registEventHandle(QString::fromLatin1(event), handle);
    }
    void removeEventHandle(const char *event, const NxEventHandle &handle)
    {
        removeEventHandle(QString::fromLatin1(event), handle);
    }

    virtual void dispatchEvt(const QString &event, const NxAny &data);
    // Second dispatch operation, used by the screen cut: the same effect as dispatchEvt.
    virtual void dispatchEvtDirect(const QString &event, const NxAny &data);

    // Member-function binding. The id names both the member function and the object, so two objects
    // of one class attaching the same member function stay two handlers.
    template <typename T>
    void registEventHandle(const QString &event, void (T::*fn)(const QString &, const NxAny &), T *obj)
    {
        registEventHandle(event, makeHandle(fn, obj));
    }
    template <typename T>
    void removeEventHandle(const QString &event, void (T::*fn)(const QString &, const NxAny &), T *obj)
    {
        removeEventHandle(event, NxEventHandle{handleId(fn, obj), {}});
    }
    template <typename T>
    void registEventHandle(const char *event, void (T::*fn)(const QString &, const NxAny &), T *obj)
    {
        registEventHandle(QString::fromLatin1(event), makeHandle(fn, obj));
    }
    template <typename T>
    void removeEventHandle(const char *event, void (T::*fn)(const QString &, const NxAny &), T *obj)
    {
        removeEventHandle(QString::fromLatin1(event), NxEventHandle{handleId(fn, obj), {}});
    }

    template <typename T>
    static QString handleId(void (T::*fn)(const QString &, const NxAny &), const T *obj)
    {
        unsigned char bytes[sizeof(fn)];
        std::memcpy(bytes, &fn, sizeof(fn));
        return hexId(bytes, sizeof(fn), obj);
    }

    // Number of handles registered for an event (for diagnostics and tests).
    int handleCount(const QString &event) const;
    int handleCount(const char *event) const { return handleCount(QString::fromLatin1(event)); }

protected:
    NxEventDispatcher() = default;

private:
    template <typename T>
    static NxEventHandle makeHandle(void (T::*fn)(const QString &, const NxAny &), T *obj)
    {
        return NxEventHandle{handleId(fn, obj), [fn, obj](const QString &e, const NxAny &d) { (obj->*fn)(e, d); }};
    }
    static QString hexId(const unsigned char *bytes, size_t size, const void *obj);

    struct Entry
    {
        quint64 serial;
        NxEventHandle handle;
    };
    QHash<QString, QVector<Entry>> m_handlers;
    quint64 m_nextSerial = 1;
};
