#include "view/component/MImageZoom.h"

const QVector<float> &MImageZoom::steps()
{
    // No 1.5 step: from 1.25 the next step is 1.75.
    static const QVector<float> list{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f};
    return list;
}

MImageZoom::MImageZoom()
    : m_steps(steps())
{
}

void MImageZoom::setPixmap(const QPixmap &pixmap)
{
    m_source = pixmap;
    m_index = 3;
    scale();
}

void MImageZoom::zoomIn()
{
    if (m_index < m_steps.size() - 1)
        ++m_index;
    scale();
}

void MImageZoom::zoomOut()
{
    if (m_index > 0)
        --m_index;
    scale();
}

void MImageZoom::reset()
{
    m_index = 3;
    scale();
}

void MImageZoom::scale()
{
    if (m_source.isNull()) {
        m_scaledSize = QSize();
        return;
    }
    const float step = m_steps.at(m_index);
    m_scaledSize = m_source.size().scaled(int(m_source.width() * step), int(m_source.height() * step),
                                          Qt::KeepAspectRatio);
}
