#pragma once

#include "NxAny.h"
#include "NxAnyContent.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>

// Records the dispatches of some events on the event bus while it lives, in order: the event's name,
// its payload as text when the payload is a QString (empty otherwise) and a copy of the payload.
class EventRecorder
{
public:
    struct Event
    {
        QString name;
        QString text;
        NxAny data;
    };

    explicit EventRecorder(const char *event);
    explicit EventRecorder(std::initializer_list<const char *> events);
    ~EventRecorder();
    EventRecorder(const EventRecorder &) = delete;
    EventRecorder &operator=(const EventRecorder &) = delete;

    const QVector<Event> &events() const { return m_events; }
    int count() const { return m_events.size(); }
    bool isEmpty() const { return m_events.isEmpty(); }
    QStringList names() const;
    QStringList payloads() const; // the text payloads, in order
    // The payload of the i-th recorded dispatch; throws like nxAnyValue when it has another type.
    template <typename T>
    T payloadAs(int i) const
    {
        return nxAnyValue<T>(m_events.at(i).data);
    }
    void clear() { m_events.clear(); }

private:
    void onEvent(const QString &event, const NxAny &data);

    QStringList m_names;
    QVector<Event> m_events;
};
