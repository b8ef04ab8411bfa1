#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

enum OvLiveBeautyFilter {
    OV_BEAUTY_NO_FILTER = 0,
    OV_BEAUTY_NATURAL = 1,
    OV_BEAUTY_BRIGHT = 2,
    OV_BEAUTY_PEACH = 3,
    OV_BEAUTY_COOL = 4,
};

// The beauty settings applied to the own camera picture; copied by value into the engine.
struct OvLiveBeautyParams {
    bool enabled = false;
    int filterIndex = OV_BEAUTY_NO_FILTER;
    QMap<QString, float> levels; // beauty key name -> level
};

Q_DECLARE_METATYPE(OvLiveBeautyParams)
