#pragma once

#include "model/OrvelCircularShape.h"
#include "model/OrvelPaintShape.h"

#include <QColor>
#include <QWidget>

// The drawing board's input layer: takes the pointer and paints only the shape under
// construction; a finished shape (or a piece of a long stroke) leaves through onPaintShape.
class OrvelPaintRepBoard : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelPaintRepBoard(QWidget *parent = nullptr);

    void setPenMode(int mode);
    int getPenMode() const { return m_penMode; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    QColor penColor() const { return m_penColor; }
    void setPenWidth(int width) { m_penWidth = width; }
    int penWidth() const { return m_penWidth; }
    void setFontSize(int size) { m_fontSize = size; }
    int fontSize() const { return m_fontSize; }
    // The teaching-mask window as the host placed it; a drag starts from here.
    void setCircularShape(const OrvelCircularShape &shape);

signals:
    void onPaintShape(OrvelPaintShape paintObject);
    void sigPaintMask(OrvelCircularShape circularShape);

private:
    OrvelPaintShape m_shape;               // under construction
    QColor m_penColor = QColor(30, 101, 242);
    int m_penWidth = 3;
    int m_fontSize = 16;                   // pixel size for text
    bool m_pressed = false;
    int m_penMode = -1;
    OrvelCircularShape m_circularShape;
};
