#pragma once

#include <QMetaType>
#include <QtGlobal>

// One day of the booked-day list: the day (local midnight, seconds since 1970-01-01 UTC) and the
// number of classes booked on it.
struct OrvelClassDayInfo
{
    qint64 dateTime = 0;
    int classNum = 0;
};

Q_DECLARE_METATYPE(OrvelClassDayInfo)
