#pragma once

#include <QDateTime>

#include <functional>

// The time the schedule's rules read (today's date, whether a class has begun, when a recording
// is ready). The program reads the system clock; tests set their own.
class OrvelScheduleClock
{
public:
    OrvelScheduleClock() = delete;

    static QDateTime now();
    static QDate today();
    // Today's local midnight in seconds since 1970-01-01 UTC.
    static qint64 todayMidnightSecs();

    // An empty function returns to the system clock.
    static void setNowForTesting(std::function<QDateTime()> source);
};
