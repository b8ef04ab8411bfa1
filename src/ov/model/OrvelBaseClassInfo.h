#pragma once

#include <QString>
#include <QtGlobal>

// Base information of the current class, as the class information answer gives it.
struct OrvelBaseClassInfo
{
    QString classId;
    QString beginTime;    // class start, seconds since the epoch, as decimal text
    QString classTime;
    QString teachPlanUrl;
    qint64 serverTs = 0;  // service clock in ms when the information arrived
    qint64 localTs = 0;   // local clock in ms at that moment; server now = local now + serverTs - localTs
    int classType = 0;
    int classDuration = 0; // minutes
    bool hasCmc = false;   // the class has an exit test
    QString cmc;           // web address of the exit test
};
