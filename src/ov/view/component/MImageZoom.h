#pragma once

#include <QPixmap>
#include <QSize>
#include <QVector>

// The zoom steps of the picture viewer and the picture's size at the current step. No scaled copy
// is kept: at 3x a large picture would cost nine times its memory; the viewer draws it scaled.
class MImageZoom
{
public:
    MImageZoom();

    // Takes the picture and goes back to 1.0.
    void setPixmap(const QPixmap &pixmap);
    void zoomIn();   // one step up, not past the last step
    void zoomOut();  // one step down, not below the first step
    void reset();    // back to 1.0

    float currentStep() const { return m_steps.at(m_index); }
    const QPixmap &source() const { return m_source; }
    QSize scaledSize() const { return m_scaledSize; }
    static const QVector<float> &steps();

private:
    void scale();

    QPixmap m_source;
    QSize m_scaledSize;
    QVector<float> m_steps;
    int m_index = 3;
};
