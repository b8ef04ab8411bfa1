/*
 * Gives dialogs without a system frame a draggable title bar and a centred position: presses reach
 * hitTest through the window mover, and every resize centres the dialog again over its parent, if
 * it has one.
 */
#include "view/common/MBaseDialog.h"

#include "view/common/MFramelessHitTest.h"
#include "view/common/MWindowMover.h"

#include <QResizeEvent>

MBaseDialog::MBaseDialog(QWidget *parent)
    : QDialog(parent)
    , centreOn(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    mover = new MWindowMover(this, [this](const QPoint &pos) { return hitTest(pos); });
}

MBaseDialog::~MBaseDialog() = default;

void MBaseDialog::setTitleBar(QWidget *widget)
{
    titleBar = widget;
}

void MBaseDialog::addCaptionWidget(QWidget *widget)
{
    if (widget && !captionWidgets.contains(widget))
        captionWidgets.append(widget);
}

int MBaseDialog::hitTest(const QPoint &pos) const
{
    if (titleBar && MFramelessHitTest::isCaption(titleBar, titleBar->mapFrom(this, pos), captionWidgets, {}))
        return MFramelessHitTest::Caption;
    return MFramelessHitTest::Client;
}

void MBaseDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!centreOn)
        return;
    // A parent at x 100, 800 wide, and a dialog 400 wide give 400 + 100 - 200 = 300. The size is
    // passed unchanged, so this only moves the dialog and causes no further resize.
    const int x = centreOn->width() / 2 + centreOn->x() - width() / 2;
    const int y = centreOn->height() / 2 + centreOn->y() - height() / 2;
    setGeometry(x, y, width(), height());
}

void MBaseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mover->attach();
}
