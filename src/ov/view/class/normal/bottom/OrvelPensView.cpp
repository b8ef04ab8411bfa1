/*
 * Lays out a grid of checkable picture buttons from a table and turns a click into a pen mode. A
 * click and a direct call both end in setPenMode, which stores the mode, brings the checked states
 * in line with it and emits it. No button is checked until the first such call. The mouse entering
 * or leaving the popup is passed on as a signal of its own.
 */
#include "view/class/normal/bottom/OrvelPensView.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
struct PenEntry
{
    const char *name;
    int row;
    int column;
    // The number stored and emitted, independent of the place in the grid: btnCirc is sixth in the
    // table yet carries 3.
    int mode;
    const char *unchecked;
    const char *checked;
};

const PenEntry kPens[] = {
    {"btnCurve", 0, 0, 1, ":/image/class/pens/pen1_disable.png", ":/image/class/pens/pen1.png"},
    {"btnLine", 0, 1, 2, ":/image/class/pens/pen2_disable.png", ":/image/class/pens/pen2.png"},
    {"btnRect", 0, 2, 4, ":/image/class/pens/pen3_disable.png", ":/image/class/pens/pen3.png"},
    {"btnSquare", 1, 0, 5, ":/image/class/pens/pen4_disable.png", ":/image/class/pens/pen4.png"},
    {"btnEllipse", 1, 1, 6, ":/image/class/pens/pen5_disable.png", ":/image/class/pens/pen5.png"},
    {"btnCirc", 1, 2, 3, ":/image/class/pens/pen6_disable.png", ":/image/class/pens/pen6.png"},
    {"btnArrow", 2, 0, 8, ":/image/class/pens/pen7_disable.png", ":/image/class/pens/pen7.png"},
    {"btnWhite", 2, 1, 9, ":/image/class/pens/white_board.png", ":/image/class/pens/white_board_check.png"},
};
// A mode, not an index into kPens; 1 belongs to btnCurve.
constexpr int kDefaultPen = 1;
} // namespace

OrvelPensView::OrvelPensView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelPensView"));
    setFixedSize(188, 188);
    setAttribute(Qt::WA_StyledBackground, true);
    QString css = QStringLiteral("#OrvelPensView { background-color: white; border-radius: 4px; }\n"
                                 "QPushButton { border: none; }\n");
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    for (const PenEntry &pen : kPens) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(pen.name));
        button->setCheckable(true);
        button->setFixedSize(60, 60);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        grid->addWidget(button, pen.row, pen.column);
        // The object name ties both rules to this one button, so names in the table must be
        // unique.
        css += QStringLiteral("QPushButton#%1 { border-image: url(%2); }\nQPushButton#%1:checked { border-image: url(%3); }\n")
                   .arg(QLatin1String(pen.name), QLatin1String(pen.unchecked), QLatin1String(pen.checked));
        m_buttons.append({button, pen.mode});
        connect(button, &QPushButton::clicked, this, &OrvelPensView::onBtnClicked);
    }
    setStyleSheet(css);
}

void OrvelPensView::setPenMode(int type)
{
    m_penMode = type;
    // Qt has already toggled the clicked button when the slot runs, so a click on the checked one
    // would leave it unchecked without this loop. setChecked does not emit clicked, so there is no
    // recursion.
    for (const PenButton &b : qAsConst(m_buttons))
        b.button->setChecked(b.mode == type);
    emit sigSeclectPenMode(type);
}

void OrvelPensView::onBtnClicked()
{
    // Stays in force when the sender is none of the buttons, as in a direct call of the slot.
    int mode = kDefaultPen;
    for (const PenButton &b : qAsConst(m_buttons)) {
        if (b.button == sender())
            mode = b.mode;
    }
    setPenMode(mode);
}

void OrvelPensView::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    emit sigMouseIn();
}

void OrvelPensView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit sigMouseOut();
}
