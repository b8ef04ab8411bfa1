/*
 * Reads the time through one replaceable function; while that is empty, the system clock answers.
 */
#include "view/schedule/OrvelScheduleClock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

// Converting to local time lets a test supply UTC and still get the local date.
QDateTime OrvelScheduleClock::now()
{
    return source() ? source()().toLocalTime() : QDateTime::currentDateTime();
}

QDate OrvelScheduleClock::today()
{
    return now().date();
}

qint64 OrvelScheduleClock::todayMidnightSecs()
{
    return QDateTime(today(), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
}

void OrvelScheduleClock::setNowForTesting(std::function<QDateTime()> fn)
{
    source() = std::move(fn);
}
