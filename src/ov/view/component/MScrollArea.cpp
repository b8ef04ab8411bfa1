#include "view/component/MScrollArea.h"

#include <QMouseEvent>
#include <QScrollBar>

MScrollArea::MScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    installEventFilter(this);
    // Presses on the picture reach the viewport, not the area itself.
    viewport()->installEventFilter(this);
}

bool MScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            const QPoint global = mouse->globalPos();
            if (!m_dragging) {
                m_dragging = true;
                m_moved = false;
                m_lastX = global.x();
                m_lastY = global.y();
                return true;
            }
            const int dx = global.x() - m_lastX;
            const int dy = global.y() - m_lastY;
            if (!m_moved && qAbs(dx) <= kDragThreshold && qAbs(dy) <= kDragThreshold)
                return QScrollArea::eventFilter(watched, event);
            m_moved = true;
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - dx);
            verticalScrollBar()->setValue(verticalScrollBar()->value() - dy);
            m_lastX = global.x();
            m_lastY = global.y();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
        return QScrollArea::eventFilter(watched, event);
    }
    return QScrollArea::eventFilter(watched, event);
}
