/*
 * Filters the mouse events of a widget's window and turns them into moves, resizes and caption
 * double-clicks. Nothing is watched until attach() finds a window. From then on a left press goes
 * through the hit-test callback, whose code decides between leaving the event to the widgets, a
 * move and a resize. m_dragging is set when the window system refuses a move, and it gates the
 * mouse-move and release branches.
 */
#include "view/common/MWindowMover.h"

#include "view/common/MFramelessHitTest.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

MWindowMover::MWindowMover(QWidget *widget, std::function<int(const QPoint &)> hitTest)
    : QObject(widget)
    , m_widget(widget)
    , m_hitTest(std::move(hitTest))
{
}

void MWindowMover::attach()
{
    // windowHandle() is null until the native window exists, so an early call watches nothing.
    QWindow *window = m_widget->windowHandle();
    if (window == m_window)
        return;
    // A window that was destroyed meanwhile reads as null through the QPointer and is skipped.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool MWindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = m_widget->mapFromGlobal(mouse->globalPos());
        const int code = m_hitTest(pos);
        if (code == MFramelessHitTest::Client)
            return false;
        if (code == MFramelessHitTest::Caption) {
            if (m_window->startSystemMove())
                return true;
            m_dragging = true;
            // Measured from the frame because move() places the frame: a press at (500,300) on a
            // frame at (400,250) gives (100,50), and a mouse at (520,310) then moves it to
            // (420,260).
            m_dragOffset = mouse->globalPos() - m_widget->frameGeometry().topLeft();
            return true;
        }
        m_window->startSystemResize(MFramelessHitTest::edgesForCode(code));
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release can be missed, so a move without the left button held ends the drag.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_dragging = false;
            return false;
        }
        m_widget->move(mouse->globalPos() - m_dragOffset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_maximiseOnDoubleClick || mouse->button() != Qt::LeftButton)
            return false;
        if (m_hitTest(m_widget->mapFromGlobal(mouse->globalPos())) != MFramelessHitTest::Caption)
            return false;
        // The window decides what a double click on its caption does (MFramelessWindow toggles
        // the maximised state; a window may run its own sizing instead).
        QMouseEvent nonClient(QEvent::NonClientAreaMouseButtonDblClick, m_widget->mapFromGlobal(mouse->globalPos()),
                              mouse->globalPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
        // sendEvent() returns after delivery, so the event can live on the stack.
        QCoreApplication::sendEvent(m_widget, &nonClient);
        return true;
    }
    default:
        return false;
    }
}
