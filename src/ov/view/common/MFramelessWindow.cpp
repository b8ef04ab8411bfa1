/*
 * Makes a plain widget behave as a frameless window that can be dragged, resized and maximised.
 * The window mover gets hitTest as a callback, which looks for a resize band first and the title
 * bar second. Content margins have two parts, the caller's base margins and the extra frame
 * margins of the maximised state; marginsApplied records whether the second part is in force.
 * Leaving the maximised state takes the extra part away again through changeEvent.
 */
#include "view/common/MFramelessWindow.h"

#include "view/common/MFramelessHitTest.h"
#include "view/common/MWindowMover.h"

#include <QEvent>
#include <QShowEvent>

MFramelessWindow::MFramelessWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    mover = new MWindowMover(this, [this](const QPoint &pos) { return hitTest(pos); });
}

MFramelessWindow::~MFramelessWindow()
{
    // The title bar is usually a child, deleted by ~QWidget after this destructor: its destroyed
    // signal must not reach a slot of the part of the object that is gone by then.
    if (titleBar)
        disconnect(titleBar, &QObject::destroyed, this, &MFramelessWindow::onTitleBarDestroyed);
}

void MFramelessWindow::setTitleBar(QWidget *widget)
{
    // Drops the link to the previous bar, so its later destruction can't touch the new one. Null
    // is accepted and leaves the window without a title bar.
    if (titleBar)
        disconnect(titleBar, &QObject::destroyed, this, &MFramelessWindow::onTitleBarDestroyed);
    titleBar = widget;
    if (titleBar)
        connect(titleBar, &QObject::destroyed, this, &MFramelessWindow::onTitleBarDestroyed);
}

void MFramelessWindow::onTitleBarDestroyed()
{
    // Clears the pointer only if the destroyed object is the current bar, which keeps hitTest from
    // using a dead widget.
    if (titleBar && sender() == titleBar)
        titleBar = nullptr;
}

void MFramelessWindow::addCaptionWidget(QWidget *widget)
{
    if (widget && !captionWidgets.contains(widget))
        captionWidgets.append(widget);
}

void MFramelessWindow::addClickableWidgets(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets) {
        if (widget)
            clickableWidgets.append(widget);
    }
}

void MFramelessWindow::setResizeable(bool on)
{
    resizeable = on;
    mover->setMaximiseOnDoubleClick(on);
    // In Qt, setWindowFlags hides a window that is already visible, so such a window has to be
    // shown again after this call.
    if (on)
        setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
}

void MFramelessWindow::setBaseMargins(const QMargins &margins)
{
    baseMargins = margins;
    // While maximised, the frame part is added again, so changing the base margins doesn't lose
    // it.
    setContentsMargins(baseMargins + (marginsApplied ? frameMargins : QMargins()));
}

int MFramelessWindow::hitTest(const QPoint &pos) const
{
    // Tested before the caption, so the outer rim of a title bar at the window's edge resizes
    // instead of dragging.
    if (resizeable) {
        // borderWidth is compared in physical pixels. At a ratio of 1.5, a window 1000 wide
        // becomes 1500 and x 996 becomes 1494; a border of 8 would start at 1492, so this press is
        // in the right band.
        const qreal r = devicePixelRatioF();
        const QRect physical(0, 0, int(width() * r), int(height() * r));
        const QPoint point(int(pos.x() * r), int(pos.y() * r));
        // Equal minimum and maximum mean a fixed size, which turns off the bands for that
        // direction.
        const bool w = maximumWidth() != minimumWidth();
        const bool h = maximumHeight() != minimumHeight();
        const int code = MFramelessHitTest::resizeCode(physical, point, borderWidth, w, h);
        if (code != MFramelessHitTest::Client)
            return code;
    }
    if (titleBar && MFramelessHitTest::isCaption(titleBar, titleBar->mapFrom(this, pos), captionWidgets,
                                                 clickableWidgets))
        return MFramelessHitTest::Caption;
    return MFramelessHitTest::Client;
}

void MFramelessWindow::applyMaximisedFrame(const QMargins &physicalFrame)
{
    frameMargins = MFramelessHitTest::maximisedMargins(physicalFrame, devicePixelRatioF());
    setContentsMargins(baseMargins + frameMargins);
    marginsApplied = true;
}

void MFramelessWindow::removeMaximisedFrame()
{
    if (!marginsApplied)
        return;
    setContentsMargins(baseMargins);
    marginsApplied = false;
    frameMargins = QMargins();
}

void MFramelessWindow::showFullScreen()
{
    // The extra margins belong to the maximised state, so they go before the switch to full
    // screen.
    if (isMaximized()) {
        setContentsMargins(baseMargins);
        frameMargins = QMargins();
    }
    QWidget::showFullScreen();
}

bool MFramelessWindow::event(QEvent *event)
{
    if (event->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        return true;
    }
    return QWidget::event(event);
}

void MFramelessWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Left until the window is shown, when its native window exists.
    mover->attach();
}

void MFramelessWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The base margins come back after any state change that ends unmaximised; if no frame was
    // applied, the call does nothing.
    if (event->type() == QEvent::WindowStateChange && !isMaximized())
        removeMaximisedFrame();
}
