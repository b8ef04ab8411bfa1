#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

class MWindowMover;

// Base of the program's top-level windows, which draw their own title bar: the title bar drags the
// window, the edges resize it when it is resizeable, and a double-click on the title bar maximises
// a resizeable window. The window system does the moving and resizing (startSystemMove/Resize).
class MFramelessWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MFramelessWindow(QWidget *parent = nullptr);
    ~MFramelessWindow() override;

    void setTitleBar(QWidget *titleBar);
    QWidget *titleBarWidget() const { return titleBar; }
    void addCaptionWidget(QWidget *widget);
    void addClickableWidgets(const QList<QWidget *> &widgets);
    void setResizeable(bool on);
    bool isResizeable() const { return resizeable; }
    void setBaseMargins(const QMargins &margins);

    int getBorderWidth() const { return borderWidth; }
    QMargins getFrameMargins() const { return frameMargins; }
    bool isMarginsApplied() const { return marginsApplied; }

    // Where a press at `pos` (window coordinates) lands: an MFramelessHitTest code. Resize bands
    // are measured in physical pixels, as the window system reports them.
    int hitTest(const QPoint &pos) const;

    // The extra margins while maximised: applied when the window system reports a frame around a
    // maximised window (none does on X11 for a frameless window), removed when it is restored.
    void applyMaximisedFrame(const QMargins &physicalFrame);
    void removeMaximisedFrame();

public slots:
    void showFullScreen();
    void onTitleBarDestroyed();

protected:
    // A double click on the caption arrives as NonClientAreaMouseButtonDblClick and toggles the
    // maximised state.
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *titleBar = nullptr;
    QList<QWidget *> captionWidgets;
    QList<QWidget *> clickableWidgets;
    int borderWidth = 5;
    QMargins baseMargins;
    QMargins frameMargins;
    bool marginsApplied = false;
    bool resizeable = false;
    MWindowMover *mover = nullptr;
};
