#pragma once

#include <QString>

// One voice file of the class: shown as a row of the voice list, downloaded into the voice cache.
struct OrvelVoiceInfo
{
    QString name;
    QString url;
    QString localPath; // inside the voice cache, named by a hash of the URL
    bool downloaded = false;
};
