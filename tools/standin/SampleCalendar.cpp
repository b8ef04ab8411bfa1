/*
 * Converts between calendar dates, day numbers and instants using integer arithmetic. An instant
 * becomes a day with dayOf(), a day becomes an instant again with midnightOf(), and both need the
 * same offset to agree. parseDate() and formatDate() put the text form on top of the two civil
 * conversions.
 */
#include "SampleCalendar.h"

#include <cstdio>
#include <ctime>

namespace SampleCalendar {

int64_t daysFromCivil(int year, int month, int day)
{
    // The year is counted from March, so a leap day falls at its end: 1970-01-01 is day 306 of
    // year 1969.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int* year, int* month, int* day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

bool parseDate(const std::string& text, int64_t* days)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c must stay unmatched: "2026-2-030" has ten characters but leaves a "0" over and
    // is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    const int64_t value = daysFromCivil(y, m, d);
    int cy = 0, cm = 0, cd = 0;
    civilFromDays(value, &cy, &cm, &cd);
    if (cy != y || cm != m || cd != d)
        return false; // 2026-02-30 and the like
    *days = value;
    return true;
}

std::string formatDate(int64_t days)
{
    int y = 0, m = 0, d = 0;
    civilFromDays(days, &y, &m, &d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

int64_t dayOf(int64_t seconds, int64_t gmtOffset)
{
    const int64_t local = seconds + gmtOffset;
    // Rounds down for negative values too: -1 is day -1, not day 0.
    return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

int64_t midnightOf(int64_t days, int64_t gmtOffset)
{
    return days * 86400 - gmtOffset;
}

int64_t localGmtOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

} // namespace SampleCalendar
