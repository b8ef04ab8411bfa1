#pragma once

#include <cstdint>
#include <string>

// Day arithmetic for the sample data: days are counted from 1970-01-01 in the
// client's own time zone, given as its offset from UTC in seconds.
namespace SampleCalendar {

int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int* year, int* month, int* day);

// "YYYY-MM-DD" into a day number; false when it is not a valid date.
bool parseDate(const std::string& text, int64_t* days);
std::string formatDate(int64_t days);

// The day number of an instant (seconds since 1970 UTC) in a zone.
int64_t dayOf(int64_t seconds, int64_t gmtOffset);
// Seconds since 1970 UTC of local midnight of a day in a zone.
int64_t midnightOf(int64_t days, int64_t gmtOffset);

// The offset from UTC of this process's own time zone now (positive east of UTC).
int64_t localGmtOffset();

} // namespace SampleCalendar
