/*
 * Turns pointer events into shapes or into positions of the mask window, by the mode in m_penMode.
 * A press starts m_shape, moves add curve points or set the second point of the two-point tools,
 * and the release expands those points into the full outline and emits it. Points are held in
 * stored form from the first one on, so a resize in the middle of a drag scales the shape with the
 * layer. Text goes another way: a press opens an OrvelPaintText, and commitText emits what it
 * holds.
 */
#include "view/class/normal/courseware/OrvelPaintRepBoard.h"

#include "view/class/normal/courseware/OrvelPaintText.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
constexpr int kScale = 10000;
// These numbers equal OrvelPaintBoard::PenMode and have to stay equal: the board passes its mode
// on unchanged and gets it back as the type of a shape.
constexpr int kNoTool = -1;
constexpr int kNothing = 0;
constexpr int kCurve = 1;
constexpr int kLine = 2;
constexpr int kCircle = 3;
constexpr int kRectangle = 4;
constexpr int kSquare = 5;
constexpr int kEllipse = 6;
constexpr int kArrow = 8;
constexpr int kWhiteBoard = 9;
constexpr int kMask = 10;
constexpr int kText = 100;

// Room for antialiased edges and rounding; pixelBounds includes it, so it also counts towards
// kCurvePieceExtent.
constexpr int kDirtyMargin = 5;
constexpr double kMaxEllipseStep = 0.31415927; // pi / 10
constexpr double kTwoPi = 6.283185307179586;
constexpr int kArrowHead = 12;
constexpr double kArrowSpread = 0.5;
const QPoint kPenHotSpot(0, 38);

bool drawsShape(int mode)
{
    return mode != kNoTool && mode != kNothing && mode != kMask && mode != kText;
}

// The two head points of an arrow from p0 to p1, in pixels: 12 px lines at 0.5 rad to each side
// of the shaft, pointing back from p1 (a click without a drag points right).
void arrowHead(const QPoint &p0, const QPoint &p1, QPoint *a, QPoint *b)
{
    // Adding pi turns the shaft's direction round to face back from the tip. From (0,0) to (100,0)
    // theta is pi, and the head points come out at (89,5) and (89,-5).
    const double theta = std::atan2(double(p1.y() - p0.y()), double(p1.x() - p0.x())) + M_PI;
    *a = QPoint(int(p1.x() + kArrowHead * std::cos(theta - kArrowSpread)), int(p1.y() + kArrowHead * std::sin(theta - kArrowSpread)));
    *b = QPoint(int(p1.x() + kArrowHead * std::cos(theta + kArrowSpread)), int(p1.y() + kArrowHead * std::sin(theta + kArrowSpread)));
}
} // namespace

OrvelPaintRepBoard::OrvelPaintRepBoard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelPaintRepBoard"));
    // Moves must arrive with no button held too, since mouseMoveEvent sets the cursor for the
    // mode.
    setMouseTracking(true);
}

// This and toPixel both cut fractions off, so a round trip can lose a pixel: on a width of 800, x
// 333 is stored as 4162 and comes back as 332.
QPoint OrvelPaintRepBoard::toStored(const QPoint &pixel) const
{
    // A board of size 0 has no place to store: everything lands at 0.
    const double w = width();
    const double h = height();
    return QPoint(w > 0 ? int(pixel.x() / w * kScale) : 0, h > 0 ? int(pixel.y() / h * kScale) : 0);
}

QPoint OrvelPaintRepBoard::toPixel(const QPoint &stored) const
{
    return QPoint(int(qint64(width()) * stored.x() / kScale), int(qint64(height()) * stored.y() / kScale));
}

// An open text box is committed while the old mode still stands. A mask drag ends with its mode,
// so the window needs a new press to move again.
void OrvelPaintRepBoard::setPenMode(int mode)
{
    if (mode != kText)
        commitText();
    m_penMode = mode;
    if (mode != kMask)
        m_circularShape.isDragging = false;
}

void OrvelPaintRepBoard::setCircularShape(const OrvelCircularShape &shape)
{
    m_circularShape = shape;
    m_circularShape.isDragging = false;
}

void OrvelPaintRepBoard::commitText()
{
    if (!m_textBox)
        return;
    OrvelPaintShape shape = m_textBox->toPaintShape();
    for (QPoint &p : shape.points)
        p = toStored(p);
    // Text size is stored in 10000ths of the layer's height, unlike the pen width of other shapes,
    // which stays in pixels. On a height of 600, 16 px become 266; the board rounds 266 / 10000 *
    // 600 = 15.96 up to 16 again.
    shape.size = height() > 0 ? int(shape.size / double(height()) * kScale) : 0;
    // The box goes before the signal, so a receiver that changes the mode finds none open.
    OrvelPaintText *box = m_textBox;
    m_textBox = nullptr;
    // deleteLater waits for the event loop, so the box is hidden now.
    box->hide();
    box->deleteLater();
    emit onPaintShape(shape);
}

void OrvelPaintRepBoard::startShape()
{
    m_shape = OrvelPaintShape();
    m_shape.type = m_penMode;
    m_shape.color = m_penColor;
    m_shape.size = m_penWidth;
}

// The longer side of the drag sets the square, cut to the room left along the other axis. From
// (100,380) on a height of 400, a pointer at (160,390) asks for 60 but gets 20, so the corner
// lands at (120,400). The start point must already be in m_shape.
QPoint OrvelPaintRepBoard::squarePoint(const QPoint &pointer) const
{
    const QPoint start = toPixel(m_shape.points.first());
    const int x0 = start.x();
    const int y0 = start.y();
    const int dx = pointer.x() - x0;
    const int dy = pointer.y() - y0;
    int side;
    if (std::abs(dy) < std::abs(dx))
        side = qMin(std::abs(dx), dy <= 0 ? y0 : height() - y0);
    else
        side = qMin(std::abs(dy), dx <= 0 ? x0 : width() - x0);
    return toStored(QPoint(dx <= 0 ? x0 - side : x0 + side, dy <= 0 ? y0 - side : y0 + side));
}

QRect OrvelPaintRepBoard::pixelBounds() const
{
    if (m_shape.points.isEmpty())
        return QRect();
    QPolygon pixels;
    for (const QPoint &p : m_shape.points)
        pixels << toPixel(p);
    return pixels.boundingRect().adjusted(-kDirtyMargin, -kDirtyMargin, kDirtyMargin, kDirtyMargin);
}

// Repaints what the shape covered before and covers now, widened by its pen (and an arrow's head).
void OrvelPaintRepBoard::repaintAround(const QRect &before)
{
    // An arrow of width 3 grows by 15 px on top of the margin in pixelBounds. Callers take the old
    // bounds before they change the points, or the old outline would stay on screen.
    const int grow = m_shape.size + (m_shape.type == kArrow ? kArrowHead : 0);
    update(before.united(pixelBounds()).adjusted(-grow, -grow, grow, grow));
}

void OrvelPaintRepBoard::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (m_penMode == kMask) {
        maskPress(pos);
        return;
    }
    if (m_penMode == kText) {
        // A press that reaches the layer while a box is open only closes that box; the next one
        // opens a new box.
        if (m_textBox) {
            commitText();
            return;
        }
        // The box reaches from the pointer to the layer's right and bottom edges, and shifts left
        // or up when less than 200 x 40 remains. On an 800 x 600 layer a press at (700,300) gives
        // a box of 200 x 300 at (600,300).
        const int w = qMax(width() - pos.x(), 200);
        const int h = qMax(height() - pos.y(), 40);
        m_textBox = new OrvelPaintText(this);
        m_textBox->setFontSize(m_fontSize);
        m_textBox->setColor(m_penColor);
        m_textBox->resize(w, h);
        m_textBox->move(width() - w, height() - h);
        m_textBox->show();
        m_textBox->setFocus();
        return;
    }
    if (!drawsShape(m_penMode))
        return;
    m_pressed = true;
    startShape();
    m_shape.points.append(toStored(pos));
    repaintAround(QRect());
}

void OrvelPaintRepBoard::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (m_penMode == kNoTool) {
        setCursor(Qt::ArrowCursor);
    } else if (m_penMode == kText) {
        setCursor(Qt::IBeamCursor);
    } else if (m_penMode == kMask) {
        maskMove(pos);
        return;
    } else {
        static const QCursor pen(QPixmap(QStringLiteral(":/image/class/cursorPen.png")), kPenHotSpot.x(), kPenHotSpot.y());
        setCursor(pen);
    }
    if (!m_pressed)
        return;

    QPoint p = toStored(pos);
    const QRect dirty = pixelBounds();
    if (rect().contains(pos)) {
        if (m_penMode == kCurve) {
            // The margins count in the extent: points 289 px apart already make 300 (289 + 1 + 10)
            // and send the piece.
            if (m_shape.points.size() >= kCurvePiecePoints || dirty.width() >= kCurvePieceExtent
                || dirty.height() >= kCurvePieceExtent) {
                const QPoint joint = m_shape.points.last();
                emit onPaintShape(m_shape);
                // The next piece starts at the joint, with the pen as it is now.
                startShape();
                m_shape.type = kCurve;
                m_shape.points = {joint, p};
            } else {
                m_shape.points.append(p);
            }
            repaintAround(dirty);
            return;
        }
        if (m_penMode == kCircle || m_penMode == kSquare)
            p = squarePoint(pos);
        if (m_shape.points.size() == 1)
            m_shape.points.append(p);
        else if (m_shape.points.size() >= 2)
            m_shape.points[1] = p;
        repaintAround(dirty);
    } else if (m_penMode == kCurve) {
        // Leaving the board ends this piece at the edge; the stroke goes on when the pointer is back.
        if (m_shape.points.size() >= 2)
            emit onPaintShape(m_shape);
        // The shape is now empty but m_pressed stays set, so the first move back inside begins the
        // next piece.
        startShape();
        m_shape.type = kCurve;
        repaintAround(dirty);
    }
}

void OrvelPaintRepBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_penMode == kMask && m_circularShape.isDragging) {
        maskRelease();
        return;
    }
    if (!m_pressed)
        return;
    m_pressed = false;
    // Taken before the outline replaces the points and the reset clears them; the update at the
    // end needs the area the preview covered.
    const QRect before = pixelBounds();
    const QPoint pos = event->pos();
    if (rect().contains(pos))
        m_shape.points.append(toStored(pos));

    if (m_shape.points.size() >= 2) {
        const QPoint s0 = m_shape.points.at(0);
        const QPoint s1 = m_shape.points.at(1);
        switch (m_penMode) {
        case kCircle:
        case kEllipse: {
            const QPoint p0 = toPixel(s0);
            const QPoint p1 = toPixel(s1);
            const int cx = (p0.x() + p1.x()) / 2;
            const int cy = (p0.y() + p1.y()) / 2;
            const int rx = std::abs(cx - p0.x());
            const int ry = std::abs(cy - p0.y());
            const int radius = qMax(rx, ry);
            // Steps of about 5 px along the larger radius, at most pi / 10: radius 100 gives 0.05
            // rad and about 126 points, radius 10 is held at 0.314 instead of 0.5.
            const double step = radius > 0 ? qMin(5.0 / radius, kMaxEllipseStep) : kMaxEllipseStep;
            QVector<QPoint> ring;
            for (double t = 0; t <= kTwoPi; t += step)
                ring.append(toStored(QPoint(int(std::cos(t) * rx + cx), int(std::sin(t) * ry + cy))));
            ring.append(ring.first());
            m_shape.points = ring;
            break;
        }
        case kRectangle:
        case kSquare:
        case kWhiteBoard:
            // The corners run round the box and back to the start; the board reads points 0 and 2
            // of a white board as its opposite corners.
            m_shape.points = {s0, QPoint(s1.x(), s0.y()), s1, QPoint(s0.x(), s1.y()), s0};
            break;
        case kArrow: {
            QPoint a;
            QPoint b;
            arrowHead(toPixel(s0), toPixel(s1), &a, &b);
            // The board draws these points as one unbroken line, so the path returns to the tip s1
            // between the two head lines.
            m_shape.points = {s0, s1, s1, toStored(b), s1, toStored(a)};
            break;
        }
        default:
            break;
        }
    }
    m_shape.type = m_penMode;
    if (!m_shape.points.isEmpty())
        emit onPaintShape(m_shape);
    m_shape = OrvelPaintShape();
    update(before.adjusted(-m_penWidth - kArrowHead, -m_penWidth - kArrowHead, m_penWidth + kArrowHead, m_penWidth + kArrowHead));
}

void OrvelPaintRepBoard::paintEvent(QPaintEvent *)
{
    if (m_shape.points.isEmpty() || m_penMode == kMask)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(m_shape.color, m_shape.size));
    QPolygon pixels;
    for (const QPoint &p : m_shape.points)
        pixels << toPixel(p);
    if (m_shape.type == kCurve || m_shape.type == kLine) {
        painter.drawPolyline(pixels);
        return;
    }
    // Right after the press there is one point; the tools below show nothing until a move brings
    // the second.
    if (pixels.size() < 2)
        return;
    const QRect box = QRect(pixels.at(0), pixels.at(1)).normalized();
    switch (m_shape.type) {
    case kCircle:
    case kEllipse:
        painter.drawEllipse(box);
        break;
    case kArrow: {
        QPoint a;
        QPoint b;
        arrowHead(pixels.at(0), pixels.at(1), &a, &b);
        painter.drawLine(pixels.at(1), a);
        painter.drawLine(pixels.at(1), b);
        painter.drawLine(pixels.at(0), pixels.at(1));
        break;
    }
    case kWhiteBoard:
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        break;
    case kRectangle:
    case kSquare:
        painter.drawRect(box);
        break;
    default:
        break;
    }
}

void OrvelPaintRepBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    logGeometry();
}

void OrvelPaintRepBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        logGeometry();
}

// The board moves with its page (centred in the scroll area) without a resize of its own; the
// pointer coming over it tells where it lies now.
void OrvelPaintRepBoard::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    logGeometry();
}

// Where the board lies on the screen, whenever that changed, for support and for tests that draw
// on it from outside.
void OrvelPaintRepBoard::logGeometry()
{
    const QPoint at = mapToGlobal(QPoint(0, 0));
    if (QRect(at, size()) == m_loggedPlace)
        return;
    m_loggedPlace = QRect(at, size());
    qInfo().noquote() << QStringLiteral("drawing board on screen: %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(width()).arg(height());
}

// ---- teaching mask

void OrvelPaintRepBoard::maskPress(const QPoint &pos)
{
    OrvelCircularShape &c = m_circularShape;
    if (!QRect(c.x, c.y, c.width, c.height).contains(pos))
        return;
    c.isDragging = true;
    c.lastX = pos.x();
    c.lastY = pos.y();
    setCursor(Qt::PointingHandCursor);
}

void OrvelPaintRepBoard::maskMove(const QPoint &pos)
{
    OrvelCircularShape &c = m_circularShape;
    setCursor(QRect(c.x, c.y, c.width, c.height).contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!c.isDragging)
        return;
    // Measured from the last step that was followed. At an edge lastX and lastY stay as they are,
    // so the window waits for the pointer to come back: with x 0 and lastX 50, a pointer at 40
    // does nothing and one at 55 moves the window to 5.
    const int dx = pos.x() - c.lastX;
    const int dy = pos.y() - c.lastY;
    // Against an edge the window stops; the pointer's further way that side is not followed.
    if ((c.x <= 0 && dx < 0) || (c.y <= 0 && dy < 0) || (c.x + c.width >= width() && dx > 0)
        || (c.y + c.height >= height() && dy > 0))
        return;
    c.x += dx;
    c.y += dy;
    c.lastX = pos.x();
    c.lastY = pos.y();
    c.isEndPoint = false;
    emit sigPaintMask(c);
}

// isEndPoint is true in the report that ends a drag and false in those of maskMove. A window 100
// wide carried to x 720 on a width of 800 is put back to 700.
void OrvelPaintRepBoard::maskRelease()
{
    OrvelCircularShape &c = m_circularShape;
    // One large step may have carried the window over an edge: it comes back inside.
    c.x = qMax(0, c.x);
    c.y = qMax(0, c.y);
    if (c.x + c.width >= width())
        c.x = width() - c.width;
    if (c.y + c.height >= height())
        c.y = height() - c.height;
    c.isDragging = false;
    c.isEndPoint = true;
    emit sigPaintMask(c);
}
