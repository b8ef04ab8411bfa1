/*
 * Turns each received request into a JSON record and keeps the newest records in memory for later
 * inspection. add() converts and queues a request, all() hands out a snapshot as an array, and one
 * mutex guards both the queue and the sequence counter, so several threads may call in at once.
 * The counter is independent of the queue: clear() drops the records but does not restart the
 * numbering.
 */
#include "RequestLog.h"

#include <QJsonObject>

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// An array of name/value pairs, not one object, because a field name may occur twice and the
// arrival order counts; an object would fold both away.
QJsonArray fieldsJson(const FormCodec::Fields& fields)
{
    QJsonArray list;
    for (const auto& [name, value] : fields)
        list.append(QJsonObject { { "name", q(name) }, { "value", q(value) } });
    return list;
}

} // namespace

int RequestLog::nextSequence()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ++m_sequence;
}

void RequestLog::add(const Incoming& in)
{
    // Converted before the lock is taken, so other threads wait only for the queue itself.
    const QJsonObject record = toJson(in);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.push_back(record);
    // The 20001st record pushes out the oldest one.
    if (m_records.size() > maxRecords)
        m_records.pop_front();
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

QJsonArray RequestLog::all() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonArray list;
    for (const QJsonObject& record : m_records)
        list.append(record);
    return list;
}

QJsonObject RequestLog::toJson(const Incoming& in)
{
    QJsonArray parts;
    for (const Incoming::Part& part : in.parts) {
        // Sizes go out as double, which is exact up to 2^53.
        QJsonObject json { { "name", q(part.name) },
                           { "contentType", q(part.contentType) },
                           { "size", double(part.size) },
                           { "md5", q(part.md5) } };
        if (part.hasFilename) {
            json.insert("filename", q(part.filename));
            json.insert("savedPath", q(part.savedPath));
        } else {
            json.insert("value", q(part.text));
        }
        parts.append(json);
    }
    QJsonObject headers;
    for (const auto& [name, value] : in.headers) {
        const QString key = q(name);
        // A header that occurs twice becomes one entry, "a" then "b" giving "a, b".
        headers.insert(key, headers.contains(key) ? headers.value(key).toString() + ", " + q(value) : q(value));
    }
    return QJsonObject {
        { "headers", headers },
        { "seq", in.sequence },
        { "scheme", q(in.scheme) },
        { "method", q(in.method) },
        { "path", q(in.path) },
        { "query", q(in.query) },
        { "queryItems", fieldsJson(in.queryFields) },
        { "form", fieldsJson(in.formFields) },
        { "parts", parts },
        { "contentType", q(in.contentType) },
        { "cookie", q(in.cookie) },
        { "sessionId", q(in.sessionId) },
        { "host", q(in.host) },
        { "bodySize", double(in.bodySize) },
    };
}
