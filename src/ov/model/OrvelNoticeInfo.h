#pragma once

#include <QMetaType>
#include <QString>

// One service notice.
struct OrvelNoticeInfo
{
    QString content;
    QString title;
    QString id;
    QString beginTime; // seconds since 1970-01-01 UTC, decimal text
    int status = 0;    // 1 = read
};

Q_DECLARE_METATYPE(OrvelNoticeInfo)
