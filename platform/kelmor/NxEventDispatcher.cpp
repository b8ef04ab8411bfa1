/*
 * Keeps an ordered list of handlers per event name and calls them one after the other on dispatch.
 * Each registration gets a serial number, which lets a running dispatch recognise its entries
 * again after handlers have changed the list. Nothing here takes a lock.
 */
#include "NxEventDispatcher.h"

#include <QDebug>
#include <exception>

NxEventDispatcher &NxEventDispatcher::instance()
{
    static NxEventDispatcher dispatcher;
    return dispatcher;
}

NxEventDispatcher::~NxEventDispatcher() = default;

// Two hex digits per byte, then "@" and the object's address: the byte 0x3f becomes "3f".
QString NxEventDispatcher::hexId(const unsigned char *bytes, size_t size, const void *obj)
{
    QString id;
    id.reserve(int(size) * 2 + 20);
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        id += QLatin1Char(digits[bytes[i] >> 4]);
        id += QLatin1Char(digits[bytes[i] & 0xf]);
    }
    id += QLatin1Char('@');
    id += QString::asprintf("%p", obj);
    return id;
}

void NxEventDispatcher::registEventHandle(const QString &event, const NxEventHandle &handle)
{
    QVector<Entry> &list = m_handlers[event];
    for (Entry &e : list) {
        if (e.handle.id == handle.id) {
            // The entry keeps its serial and its place, so a dispatch already under way calls the
            // new function.
            e.handle.function = handle.function;
            return;
        }
    }
    // Serials are not reused: a handler removed and added again during a dispatch counts as new
    // and waits for the next one.
    list.append(Entry{m_nextSerial++, handle});
}

void NxEventDispatcher::removeEventHandle(const QString &event, const NxEventHandle &handle)
{
    auto it = m_handlers.find(event);
    if (it == m_handlers.end())
        return;
    QVector<Entry> &list = it.value();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).handle.id == handle.id) {
            list.remove(i);
            break;
        }
    }
    // Drops the event's key along with its last handler.
    if (list.isEmpty())
        m_handlers.erase(it);
}

int NxEventDispatcher::handleCount(const QString &event) const
{
    auto it = m_handlers.constFind(event);
    return it == m_handlers.constEnd() ? 0 : it.value().size();
}

void NxEventDispatcher::dispatchEvt(const QString &event, const NxAny &data)
{
    auto it = m_handlers.constFind(event);
    if (it == m_handlers.constEnd())
        return;
    // Handlers may change the list while we walk it: walk a snapshot of the registrations and call
    // each one only if it is still registered at that moment.
    QVector<quint64> serials;
    serials.reserve(it.value().size());
    for (const Entry &e : it.value())
        serials.append(e.serial);

    for (quint64 serial : serials) {
        NxEventFunction fn;
        // Looked up afresh for each serial, since the previous handler may have changed the hash
        // and made older iterators invalid.
        auto cur = m_handlers.constFind(event);
        if (cur == m_handlers.constEnd())
            return;
        for (const Entry &e : cur.value()) {
            if (e.serial == serial) {
                fn = e.handle.function; // a copy: the handler may remove itself while it runs
                break;
            }
        }
        // Empty when the entry has been removed meanwhile or was registered without a function.
        if (!fn)
            continue;
        // A failing handler does not keep the later ones from running. The text form is what
        // nxAnyValue throws; exceptions of other types leave the dispatch.
        try {
            fn(event, data);
        } catch (const char *what) {
            qWarning("event %s: handler failed: %s", qPrintable(event), what);
        } catch (const std::exception &e) {
            qWarning("event %s: handler failed: %s", qPrintable(event), e.what());
        }
    }
}

void NxEventDispatcher::dispatchEvtDirect(const QString &event, const NxAny &data)
{
    dispatchEvt(event, data);
}
