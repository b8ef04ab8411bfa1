#pragma once

#include "model/OrvelCircularShape.h"
#include "model/OrvelPaintShape.h"
#include "view/class/normal/courseware/OrvelPaintText.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The drawing board's input layer: takes the pointer and paints only the shape under
// construction; a finished shape (or a piece of a long stroke) leaves through onPaintShape, in
// stored form (0..10000 of the layer's width and height). In teaching-mask mode it drags the
// spotlight window instead and reports it through sigPaintMask.
class OrvelPaintRepBoard : public QWidget
{
    Q_OBJECT
public:
    // A curve leaves in pieces of at most this many points or this extent, so the others see it grow.
    static constexpr int kCurvePiecePoints = 20;
    static constexpr int kCurvePieceExtent = 300;

    explicit OrvelPaintRepBoard(QWidget *parent = nullptr);

    // Any mode but text first commits an open text box.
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
    OrvelCircularShape circularShape() const { return m_circularShape; }
    // Emits the open text box's text as a shape (also an empty one) and closes the box.
    void commitText();
    OrvelPaintText *textBox() const { return m_textBox; }

    // Stored form of a layer pixel and back, by the layer's current size.
    QPoint toStored(const QPoint &pixel) const;
    QPoint toPixel(const QPoint &stored) const;

signals:
    void onPaintShape(OrvelPaintShape paintObject);
    void sigPaintMask(OrvelCircularShape circularShape);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    void logGeometry();
    void startShape();
    QPoint squarePoint(const QPoint &pointer) const;
    QRect pixelBounds() const;
    void repaintAround(const QRect &before);
    void maskPress(const QPoint &pos);
    void maskMove(const QPoint &pos);
    void maskRelease();

    OrvelPaintShape m_shape; // under construction
    QColor m_penColor = QColor(30, 101, 242);
    int m_penWidth = 3;
    int m_fontSize = 16; // pixel size for text
    bool m_pressed = false;
    QPointer<OrvelPaintText> m_textBox;
    int m_penMode = -1;
    OrvelCircularShape m_circularShape;
    QRect m_loggedPlace; // on screen, as last logged
};
