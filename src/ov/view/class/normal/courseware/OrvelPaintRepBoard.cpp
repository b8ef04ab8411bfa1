#include "view/class/normal/courseware/OrvelPaintRepBoard.h"

OrvelPaintRepBoard::OrvelPaintRepBoard(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void OrvelPaintRepBoard::setPenMode(int mode)
{
    m_penMode = mode;
}

void OrvelPaintRepBoard::setCircularShape(const OrvelCircularShape &shape)
{
    m_circularShape = shape;
    m_circularShape.isDragging = false;
}
