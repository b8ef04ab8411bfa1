#pragma once

#include "model/OrvelCircularShape.h"
#include "model/OrvelPaintShape.h"

#include <QImage>
#include <QPixmap>
#include <QVector>
#include <QWidget>

class OrvelPaintRepBoard;

// The transparent drawing board over a courseware page. The committed shapes of the page are
// drawn once into an image layer, so a repaint is one image copy whatever their number; the input
// layer on top paints only the shape being drawn.
class OrvelPaintBoard : public QWidget
{
    Q_OBJECT
public:
    // Pen modes, also the type of a shape.
    enum PenMode {
        PEN_NONE = -1,
        PEN_NOTHING = 0,
        PEN_CURVE = 1,
        PEN_LINE = 2,
        PEN_CIRCLE = 3,
        PEN_RECTANGLE = 4,
        PEN_SQUARE = 5,
        PEN_ELLIPSE = 6,
        PEN_ARROW = 8,
        PEN_WHITE_BOARD = 9,
        PEN_MASK = 10,
        PEN_TEXT = 100,
    };

    explicit OrvelPaintBoard(QWidget *parent = nullptr);

    void setPenMode(int mode);
    int getPenMode() const;
    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    void setFontSize(int size);

    // A shape from another member on the shown page: drawn, kept and shown.
    void addShape(const OrvelPaintShape &shape);
    // The page's shapes after a page change, undo, clear or redraw.
    void setShapes(const QVector<OrvelPaintShape> &shapes);
    // Recreates the layer at the board's size and draws every committed shape into it.
    void redrawShapes();
    // Draws one shape into the image, scaled to the board's current size.
    void renderToImage(QImage *image, const OrvelPaintShape &shape);

    void setCircularShape(const OrvelCircularShape &shape);
    void setMaskWindow(const QPixmap &window);

    const QVector<OrvelPaintShape> &shapes() const { return m_shapes; }
    const QImage &imageLayer() const { return m_image; }
    OrvelPaintRepBoard *inputLayer() const { return m_repBoard; }

signals:
    void onPaintShape(OrvelPaintShape paintObject);
    void sigPaintMask(OrvelCircularShape circularShape);

public slots:
    void onSigPaintMask(OrvelCircularShape circularShape);

private slots:
    void onRepPaintShape(OrvelPaintShape paintObject);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OrvelPaintRepBoard *m_repBoard = nullptr;
    QImage m_image;
    QVector<OrvelPaintShape> m_shapes;
    OrvelCircularShape m_circularShape;
    QPixmap m_maskWindow;
};
