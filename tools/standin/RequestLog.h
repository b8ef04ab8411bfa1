#pragma once

#include "Incoming.h"

#include <QJsonArray>

#include <mutex>

// Every request the stand-in received (control calls excepted), oldest first.
class RequestLog
{
public:
    int nextSequence();
    void add(const Incoming& in);
    void clear();
    QJsonArray all() const;

    static QJsonObject toJson(const Incoming& in);

private:
    mutable std::mutex m_mutex;
    QJsonArray m_records;
    int m_sequence = 0;
};
