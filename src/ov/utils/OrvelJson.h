#pragma once

#include <QJsonObject>
#include <QJsonValue>

// Lenient reads of service answers and stored records: a missing key or a value of another JSON
// type gives empty text or 0, and no answer is rejected for its content.
namespace OrvelJson {

inline QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

inline int numberOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt() : 0;
}

} // namespace OrvelJson
