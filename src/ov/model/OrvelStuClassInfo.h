#pragma once

#include "model/OrvelClassMemberInfo.h"
#include "model/OrvelMaterialBaseInfo.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// One booked class of the student's day.
struct OrvelStuClassInfo
{
    QString id;
    QString beginTime;      // seconds since 1970-01-01 UTC, decimal text
    QString useTool;        // "11" our own classroom; "9", "1", "2" other tools
    int status = 0;         // 3 = completed
    int freeTry = 0;        // 2 and 3 are assessment courses
    int classDuration = 0;  // minutes
    bool hasMicroLesson = false;
    bool hasCmc = false;    // an exit test exists
    QString cmc;            // address of the exit test
    OrvelClassMemberInfo teacher;
    QString mid;
    QString cname;
    QString tname;          // shown as the class level
    QString mname;          // shown as the material name
    OrvelMaterialBaseInfo animation;
    QVector<OrvelClassMemberInfo> students;
};

Q_DECLARE_METATYPE(OrvelStuClassInfo)
