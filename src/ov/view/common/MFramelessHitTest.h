#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

// Where a press on a frameless window lands: a resize band, the caption (drag area) or the client.
// Pure functions, so that the rules can be checked without a window system. The codes are the
// classic hit-test codes the window logic was written against.
class MFramelessHitTest
{
public:
    MFramelessHitTest() = delete;

    enum Code {
        Client = 0,
        Caption = 2,
        Left = 10,
        Right = 11,
        Top = 12,
        TopLeft = 13,
        TopRight = 14,
        Bottom = 15,
        BottomLeft = 16,
        BottomRight = 17,
    };

    // The resize band under `point` (same pixel unit as `rect` and `border`), or Client.
    // `horizontal`/`vertical` say whether the width/height can change at all; corners need both.
    static int resizeCode(const QRect &rect, const QPoint &point, int border, bool horizontal, bool vertical);

    // The edges to hand to the window system for a resize code (empty for anything else).
    static Qt::Edges edgesForCode(int code);

    // True when a press at `pos` (title-bar coordinates) drags the window: on an empty spot of
    // the title bar, on a caption widget, or, when clickable widgets are named, on anything else.
    static bool isCaption(const QWidget *titleBar, const QPoint &pos, const QList<QWidget *> &captionWidgets,
                          const QList<QWidget *> &clickableWidgets);

    // Extra margins of a maximised window for a window-system frame given in physical pixels:
    // each side divided by the device pixel ratio, rounded half up; the top takes the bottom's.
    static QMargins maximisedMargins(const QMargins &physicalFrame, qreal devicePixelRatio);
};
