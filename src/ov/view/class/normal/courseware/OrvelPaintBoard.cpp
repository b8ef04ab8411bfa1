#include "view/class/normal/courseware/OrvelPaintBoard.h"

#include "view/class/normal/courseware/OrvelPaintRepBoard.h"

#include <QDebug>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QTextOption>

#include <cmath>

namespace {

constexpr int kScale = 10000; // stored coordinates run over 0..kScale of the board's sides

// A stored coordinate back in pixels of a side of the given length. Stored values come from other
// members too; anything outside the page is held at its edge.
int toPixels(int length, int stored)
{
    return int(qint64(length) * qBound(0, stored, kScale) / kScale);
}

} // namespace

OrvelPaintBoard::OrvelPaintBoard(QWidget *parent)
    : QWidget(parent)
    , m_repBoard(new OrvelPaintRepBoard(this))
{
    m_repBoard->resize(size());
    connect(m_repBoard, &OrvelPaintRepBoard::onPaintShape, this, &OrvelPaintBoard::onRepPaintShape);
    connect(m_repBoard, &OrvelPaintRepBoard::sigPaintMask, this, &OrvelPaintBoard::onSigPaintMask);
    redrawShapes();
}

void OrvelPaintBoard::setPenMode(int mode)
{
    if (mode == PEN_TEXT)
        setCursor(Qt::IBeamCursor);
    else if (mode == PEN_NONE)
        setCursor(Qt::ArrowCursor);
    else if (mode != PEN_CURVE)
        setCursor(Qt::PointingHandCursor);
    m_repBoard->setPenMode(mode);
    // Entering or leaving the teaching mask darkens or clears the page.
    update();
}

int OrvelPaintBoard::getPenMode() const
{
    return m_repBoard->getPenMode();
}

void OrvelPaintBoard::setPenColor(const QColor &color)
{
    m_repBoard->setPenColor(color);
}

void OrvelPaintBoard::setPenWidth(int width)
{
    m_repBoard->setPenWidth(width);
}

void OrvelPaintBoard::setFontSize(int size)
{
    m_repBoard->setFontSize(size);
}

void OrvelPaintBoard::addShape(const OrvelPaintShape &shape)
{
    // A hidden board gets its resize event only when shown; its layer still takes its new size.
    if (m_image.size() != size().expandedTo(QSize(1, 1))) {
        m_shapes.append(shape);
        redrawShapes();
        return;
    }
    renderToImage(&m_image, shape);
    m_shapes.append(shape);
    update();
}

void OrvelPaintBoard::setShapes(const QVector<OrvelPaintShape> &shapes)
{
    m_shapes = shapes;
    redrawShapes();
}

void OrvelPaintBoard::redrawShapes()
{
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(QColor(0, 0, 0, 0));
    for (const OrvelPaintShape &shape : qAsConst(m_shapes))
        renderToImage(&m_image, shape);
    update();
}

void OrvelPaintBoard::renderToImage(QImage *image, const OrvelPaintShape &shape)
{
    if (!image || image->isNull())
        return;
    const int w = width();
    const int h = height();
    // A board without area has nowhere to place a shape; the shape is kept and drawn once it has one.
    if (w <= 0 || h <= 0)
        return;
    QPolygon points;
    points.reserve(shape.points.size());
    for (const QPoint &p : shape.points)
        points.append(QPoint(toPixels(w, p.x()), toPixels(h, p.y())));
    qDebug() << "data Thick " << shape.size;

    switch (shape.type) {
    case PEN_NONE:
    case PEN_NOTHING:
    case PEN_MASK:
        return;
    default:
        break;
    }

    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (shape.type == PEN_TEXT) {
        if (points.size() < 2)
            return;
        const int pixelSize = int(std::ceil(double(shape.size) / kScale * h));
        qDebug() << "Thick value" << pixelSize;
        QFont font = painter.font();
        font.setPixelSize(qMax(1, pixelSize));
        painter.setFont(font);
        painter.setPen(shape.color);
        const QRect box(points[0].x(), points[0].y(), points[1].x() - points[0].x() + 10,
                        points[1].y() - points[0].y());
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAnywhere);
        painter.drawText(box, shape.text, option);
        return;
    }

    QPen pen(shape.color, shape.size);
    painter.setPen(pen);
    if (shape.type == PEN_WHITE_BOARD) {
        if (points.size() < 3)
            return;
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(points[0], points[2]).normalized());
        return;
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points);
}

void OrvelPaintBoard::setCircularShape(const OrvelCircularShape &shape)
{
    m_circularShape = shape;
    m_repBoard->setCircularShape(shape);
    update();
}

void OrvelPaintBoard::setMaskWindow(const QPixmap &window)
{
    m_maskWindow = window;
    update();
}

void OrvelPaintBoard::onSigPaintMask(OrvelCircularShape circularShape)
{
    m_circularShape = circularShape;
    update();
    emit sigPaintMask(circularShape);
}

void OrvelPaintBoard::onRepPaintShape(OrvelPaintShape paintObject)
{
    addShape(paintObject);
    emit onPaintShape(paintObject);
}

void OrvelPaintBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect(), m_image);
    if (getPenMode() != PEN_MASK)
        return;
    // The spotlight: the page darkened, the window ringed and showing the page picture under it.
    // Without a window (the animated courseware) the whole board is darkened.
    const QBrush dim(QColor(0, 0, 0, 204));
    painter.fillRect(rect(), dim);
    const QRect window(m_circularShape.x, m_circularShape.y, m_circularShape.width, m_circularShape.height);
    if (window.width() <= 0 || window.height() <= 0)
        return;
    painter.setPen(QPen(QColor(240, 100, 80), 8));
    painter.setBrush(dim);
    painter.drawEllipse(window);
    if (!m_maskWindow.isNull())
        painter.drawPixmap(window, m_maskWindow);
}

void OrvelPaintBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_repBoard->resize(size());
    redrawShapes();
}
