#pragma once

#include <QPixmap>
#include <QSize>
#include <QVector>

// The zoom steps of the picture viewer and the picture scaled to the current step.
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
    const QPixmap &scaledPixmap() const { return m_scaled; }
    QSize scaledSize() const { return m_scaledSize; }
    static const QVector<float> &steps();

private:
    void scale();

    QPixmap m_source;
    QPixmap m_scaled;
    QSize m_scaledSize;
    QVector<float> m_steps;
    int m_index = 3;
};
