#pragma once

#include <QMetaType>
#include <QString>

// Which web page to open once its sign-in token has arrived; travels as the token request's user
// data. Types: 0 personal centre, 1 online service, 2 book classes, 3 preview, 4 memo, 5 playback,
// 6 teacher appraisal, 7 micro class.
struct OrvelStudentWebData
{
    int type = 0;
    QString classId;
    bool animation = false;          // type 5
    bool isAssessmentCourse = false; // type 3
    QString courseName;              // type 5
};

Q_DECLARE_METATYPE(OrvelStudentWebData)
