#pragma once

#include <QColor>
#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QVector>

// One drawn shape of a courseware page. Points are scaled to 0..10000 of the drawing board's width
// (x) and height (y), so a shape lands on the same place of the page whatever the window size.
struct OrvelPaintShape
{
    QString userId;         // author
    int type = 0;           // pen mode it was drawn with: 1 curve ... 9 white board, 100 text
    QVector<QPoint> points; // for a text: top-left and bottom-right corner of its box
    QString fontName;       // always empty: boards draw text in their default font
    QString text;
    QColor color;
    int size = 0; // pen width in pixels; for a text its pixel size / board height × 10000
    int page = 0; // counting from 0
};

Q_DECLARE_METATYPE(OrvelPaintShape)
