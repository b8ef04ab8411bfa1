#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// Moves and resizes a frameless top-level widget: watches the mouse presses on the widget's window
// (before any child widget sees them), asks the owner's hit test where the press landed and hands a
// drag or a resize to the window system. Where the window system cannot do it (no window manager,
// offscreen), the move is done by hand from the mouse moves.
class MWindowMover : public QObject
{
    Q_OBJECT
public:
    // hitTest gets a point in the widget's coordinates and answers an MFramelessHitTest code.
    MWindowMover(QWidget *widget, std::function<int(const QPoint &)> hitTest);

    // Double-click on the caption toggles maximised (only windows that can be resized).
    void setMaximiseOnDoubleClick(bool on) { m_maximiseOnDoubleClick = on; }

    // Installs the watcher on the widget's current window; call again after the window is recreated.
    void attach();

    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    std::function<int(const QPoint &)> m_hitTest;
    QPointer<QWindow> m_window;
    bool m_maximiseOnDoubleClick = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
