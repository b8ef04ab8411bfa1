/*
 * Subscribes one handler to each named event on construction and unsubscribes it on destruction,
 * so the dispatcher never calls a destroyed recorder. Dispatches of all the names land in one
 * list, in order of arrival.
 */
#include "EventRecorder.h"

#include "NxEventDispatcher.h"

EventRecorder::EventRecorder(const char *event)
    : EventRecorder({event})
{
}

EventRecorder::EventRecorder(std::initializer_list<const char *> events)
{
    for (const char *event : events) {
        m_names << QString::fromLatin1(event);
        NxEventDispatcher::instance().registEventHandle(event, &EventRecorder::onEvent, this);
    }
}

EventRecorder::~EventRecorder()
{
    for (const QString &event : qAsConst(m_names))
        NxEventDispatcher::instance().removeEventHandle(event, &EventRecorder::onEvent, this);
}

QStringList EventRecorder::names() const
{
    QStringList list;
    for (const Event &e : m_events)
        list << e.name;
    return list;
}

QStringList EventRecorder::payloads() const
{
    QStringList list;
    for (const Event &e : m_events)
        list << e.text;
    return list;
}

void EventRecorder::onEvent(const QString &event, const NxAny &data)
{
    // The cast gives null for a payload of another type; the text stays empty, while the copied
    // data keeps the payload for payloadAs().
    const auto *text = dynamic_cast<const NxAnyContent<QString> *>(data.content);
    m_events.append({event, text ? text->value : QString(), data});
}
