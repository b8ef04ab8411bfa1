/*
 * Works out from geometry and widget ancestry what a press on a frameless window means, without
 * keeping any state. A window asks resizeCode about its edges and isCaption about its title bar,
 * and edgesForCode turns a resize code into Qt edges. maximisedMargins stands apart and converts a
 * physical frame to logical margins.
 */
#include "view/common/MFramelessHitTest.h"

#include <QWidget>

#include <cmath>
#include <cstdlib>

int MFramelessHitTest::resizeCode(const QRect &rect, const QPoint &point, int border, bool horizontal, bool vertical)
{
    const int left = rect.left();
    const int top = rect.top();
    // One past the last pixel, unlike QRect::right(). For a rect at 0 that is 800 wide and a
    // border of 8, the right band is x 792 to 799.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int x = point.x();
    const int y = point.y();
    const bool inLeft = x >= left && x < left + border;
    const bool inRight = x >= right - border && x < right;
    const bool inTop = y >= top && y < top + border;
    const bool inBottom = y >= bottom - border && y < bottom;

    int code = Client;
    if (horizontal) {
        if (inLeft)
            code = Left;
        if (inRight)
            code = Right;
    }
    if (vertical) {
        if (inBottom)
            code = Bottom;
        if (inTop)
            code = Top;
    }
    // Corners come last so that they replace the single edge found above: a point in both the
    // right and top bands goes from Right to Top to TopRight. If only the width can change, it
    // stays Right.
    if (horizontal && vertical) {
        if (inLeft && inBottom)
            code = BottomLeft;
        if (inRight && inBottom)
            code = BottomRight;
        if (inLeft && inTop)
            code = TopLeft;
        if (inRight && inTop)
            code = TopRight;
    }
    return code;
}

Qt::Edges MFramelessHitTest::edgesForCode(int code)
{
    switch (code) {
    case Left:
        return Qt::LeftEdge;
    case Right:
        return Qt::RightEdge;
    case Top:
        return Qt::TopEdge;
    case Bottom:
        return Qt::BottomEdge;
    case TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

namespace {
// The listed widget that holds `child` (itself or an ancestor below the title bar), if any.
bool isListed(const QWidget *child, const QWidget *titleBar, const QList<QWidget *> &list)
{
    // childAt returns the deepest widget, so a press on a label inside a listed container is
    // matched by climbing its parents.
    for (const QWidget *w = child; w && w != titleBar; w = w->parentWidget()) {
        if (list.contains(const_cast<QWidget *>(w)))
            return true;
    }
    return false;
}
} // namespace

bool MFramelessHitTest::isCaption(const QWidget *titleBar, const QPoint &pos, const QList<QWidget *> &captionWidgets,
                                  const QList<QWidget *> &clickableWidgets)
{
    if (!titleBar || !titleBar->rect().contains(pos))
        return false;
    const QWidget *child = titleBar->childAt(pos);
    if (!child)
        return true;
    // Skipped when no clickable widgets are named; otherwise a child outside that list drags the
    // window. A widget in both lists still drags, through the check below.
    if (!clickableWidgets.isEmpty() && !isListed(child, titleBar, clickableWidgets))
        return true;
    return isListed(child, titleBar, captionWidgets);
}

QMargins MFramelessHitTest::maximisedMargins(const QMargins &physicalFrame, qreal devicePixelRatio)
{
    const qreal r = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The sign is dropped before scaling: -8 at a ratio of 1.25 gives 6.4, which rounds to 6.
    auto scaled = [r](int v) { return int(std::floor(std::abs(v) / r + 0.5)); };
    const int l = scaled(physicalFrame.left());
    const int b = scaled(physicalFrame.bottom());
    const int rt = scaled(physicalFrame.right());
    return QMargins(l, b, rt, b);
}
