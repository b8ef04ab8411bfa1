#pragma once

#include "model/OrvelMaterialBaseInfo.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// The teacher of a class, as the class details name it.
struct OrvelTeaTeacherInfo
{
    QString id;
    QString nickname;
    QString skype;
    QString qq;
    QString email;
    QString avatarUrl;
    QString avatarLocalPath; // the image cache's file for avatarUrl; empty without one
    QString txIdentifier;
};

// The teaching material of a class.
struct OrvelTeaMaterialInfo
{
    QString mid;
    QString ename;                   // shown as the material name
    QString pic;
    OrvelMaterialBaseInfo animation; // the animated lesson archive
};

// The student card of a class.
struct OrvelTeaStudentDetailInfo
{
    QString id;
    QString nickname;
    QString email;
    QString gender;    // "2" male, anything else female
    QString age;
    QString subLevel;
    QString level;
    QString skype;
    QString qq;
    QString intention;
};

// The details of one class the teacher has selected.
struct OrvelTeaClassDetailInfo
{
    QString id;
    QString beginTime;  // seconds since 1970-01-01 UTC, decimal text
    QString classTime;
    int status = 0;
    int useTool = 0;    // 1 Skype, 2 QQ, 9 the old platform, 11 this platform
    OrvelTeaTeacherInfo teacher;
    OrvelTeaMaterialInfo material;
    QVector<OrvelTeaStudentDetailInfo> students;
};

Q_DECLARE_METATYPE(OrvelTeaClassDetailInfo)
