#pragma once

#include "model/OrvelWebPageType.h"

#include <QMetaType>
#include <QString>

// Which web page to open once its sign-in token has arrived; travels as the token request's user
// data. The type is one of OrvelWebPageType.
struct OrvelStudentWebData
{
    int type = OrvelWebPageType::PERSON_CENTER;
    QString classId;
    bool animation = false;          // PLAYBACK
    bool isAssessmentCourse = false; // PREVIEW
    QString courseName;              // PLAYBACK
};

Q_DECLARE_METATYPE(OrvelStudentWebData)
