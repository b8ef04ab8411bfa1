#pragma once

#include <QMetaType>
#include <QString>

// The teacher or one student of a booked class, as the schedule answer lists them.
struct OrvelClassMemberInfo
{
    QString id; // "tid" of the teacher, "sid" of a student
    QString nickname;
    QString skype;
    QString qq;
    QString pic;
};

Q_DECLARE_METATYPE(OrvelClassMemberInfo)
