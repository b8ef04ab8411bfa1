#pragma once

#include <QMetaType>

// The teaching-mask window in board pixels: the bounding square of its circle.
struct OrvelCircularShape
{
    bool isDragging = false;
    bool isEndPoint = false; // the window has come to rest
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int lastX = 0; // pointer position at the last drag step
    int lastY = 0;
};

Q_DECLARE_METATYPE(OrvelCircularShape)
