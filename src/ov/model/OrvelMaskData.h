#pragma once

#include <QMetaType>

// The teaching-mask window as fractions (0..1) of the page picture: x and width of its width,
// y and height of its height.
struct OrvelMaskData
{
    bool isOn = false;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool isEndPoint = false; // the window has come to rest
};

Q_DECLARE_METATYPE(OrvelMaskData)
