#pragma once

#include <QMetaType>
#include <QString>

// One banner of the carousel.
struct OrvelBannerInfo
{
    QString src;       // picture address, also the key of the picture cache
    QString link;      // opened in the browser on a click
    QString title;
    QString localPath; // the picture's cache file, empty when src is empty
};

Q_DECLARE_METATYPE(OrvelBannerInfo)
