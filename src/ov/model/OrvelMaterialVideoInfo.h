#pragma once

#include <QString>

// One class video of the class material.
struct OrvelMaterialVideoInfo
{
    QString name;
    QString url;        // main download line
    QString backupUrl;  // backup download line
    QString id;         // video id of SHOW_MEDIA and the media-control message
    QString localPath;  // video cache folder + file name of url
    bool downloaded = false; // the cache file existed when the class information was read
    bool retried = false;    // a failed download was already retried once
};
