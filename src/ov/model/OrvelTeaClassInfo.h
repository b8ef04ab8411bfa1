#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One student of a row of the teacher's class list.
struct OrvelTeaClassStudentInfo
{
    QString id;
    QString nickname;
    QString likeNum;
    QString txid;
};

// One row of the teacher's class list of the day.
struct OrvelTeaClassInfo
{
    QString id;
    QString beginTime;      // seconds since 1970-01-01 UTC, decimal text
    int classType = 0;
    int classDuration = 0;  // minutes
    int today = 0;
    int status = 0;         // -1 closed, 0 opened, 1..3 booked
    int attendanceStatus = 0;
    QVector<OrvelTeaClassStudentInfo> students;
};

Q_DECLARE_METATYPE(OrvelTeaClassInfo)
