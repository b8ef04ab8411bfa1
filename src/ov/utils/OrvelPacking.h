#pragma once

#include <QColor>
#include <QPoint>
#include <QtGlobal>

// Number forms of colours and points in drawing-board messages.

// (alpha << 24) | (blue << 16) | (green << 8) | red as an unsigned 32-bit number, carried as a double.
double colorToValue(const QColor &color);

// The reverse of colorToValue. 0 stands for opaque blue (0xFFFF0000). The value comes from other
// members: the fraction is dropped and anything outside 32 bits wraps around; NaN or infinity
// counts as 0.
QColor valueToColor(double value);

// (y << 16) | (x & 0xFFFF); coordinates are page coordinates scaled to 0..10000.
int packPoint(int x, int y);

// x = the low 16 bits, y = the next 16 bits, both unsigned (0..65535). Takes the packed value
// either as the signed int of packPoint or as the unsigned 32-bit number of a message.
QPoint unpackPoint(qint64 value);
