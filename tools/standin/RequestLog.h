#pragma once

#include "Incoming.h"

#include <QJsonArray>

#include <deque>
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
    // A long local run keeps only the newest records.
    static constexpr size_t maxRecords = 20000;

    mutable std::mutex m_mutex;
    std::deque<QJsonObject> m_records;
    int m_sequence = 0;
};
