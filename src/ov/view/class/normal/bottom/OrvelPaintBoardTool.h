#pragma once

#include <QColor>
#include <QWidget>

// The colour and font-size popup; until it is built in full it offers the default colour and size.
class OrvelPaintBoardTool : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelPaintBoardTool(QWidget *parent = nullptr);

    QColor getCurColor() const { return m_color; }
    int getFontSize() const { return m_fontSize; }

signals:
    void sigColorSelected(QColor color);
    void sigFontSizeSelected(int size);

private:
    QColor m_color = QColor(240, 100, 80);
    int m_fontSize = 16;
};
