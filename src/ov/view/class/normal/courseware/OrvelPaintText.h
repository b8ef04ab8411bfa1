#pragma once

#include "model/OrvelPaintShape.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QTextEdit;

// The in-place text box of the text tool, on the drawing board's input layer. The editor grows
// with its text (never shrinks); the box draws a dotted frame around it.
class OrvelPaintText : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelPaintText(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    // Pixel size of the text.
    void setFontSize(int pixels);
    int fontSize() const { return m_fontSize; }
    // The text as a shape in pixels of the layer: type 100, its two points the editor's corners,
    // its size the font's pixel size.
    OrvelPaintShape toPaintShape() const;
    int minWidth() const { return m_minWidth; }
    int minHeight() const { return m_minHeight; }
    QTextEdit *editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onContentsChanged();

    QTextEdit *m_editor = nullptr;
    QFont m_font;
    int m_minWidth = 200;
    int m_minHeight = 40;
    QColor m_color;
    int m_fontSize = 16;
};
