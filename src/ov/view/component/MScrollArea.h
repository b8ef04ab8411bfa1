#pragma once

#include <QScrollArea>

// A scroll area that the user pans by dragging with the left button. A drag pans only once it has
// gone further than a few pixels, so that a click with a shaky hand does not move the picture;
// from then on every move pans until the button is released.
class MScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kDragThreshold = 9; // pixels a drag must exceed before it pans

    explicit MScrollArea(QWidget *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_dragging = false;
    bool m_moved = false;
    int m_lastX = 0;
    int m_lastY = 0;
};
