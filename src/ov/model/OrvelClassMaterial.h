#pragma once

#include "model/OrvelMaterialBaseInfo.h"
#include "model/OrvelMaterialVideoInfo.h"
#include "model/OrvelTeachcherTip.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

// The materials of one class, kept in the session store by class id.
struct OrvelClassMaterial
{
    QString mid;                                // material id; names the local files
    OrvelMaterialBaseInfo pdf;                  // PDF courseware, type MATERIAL_PDF
    OrvelMaterialBaseInfo animation;            // animated courseware, type MATERIAL_ANIMATION
    QVector<QPair<QString, QString>> voices;    // (name, URL) in the order of the class information
    QVector<OrvelMaterialVideoInfo> videos;     // class videos in the order of the class information
    QMap<int, QList<OrvelTeachcherTip>> tips;   // tips by page number, counting from 1
};
