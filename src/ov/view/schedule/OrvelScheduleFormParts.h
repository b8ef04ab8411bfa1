#pragma once

class QPushButton;
class QWidget;

// Pieces the home windows' forms share.
namespace OrvelScheduleFormParts {

// A 20 x 20 button of the title bar (minimise, close) drawn by ":/image/schedule/<image>.png",
// with "<image>_hover.png" under the mouse.
QPushButton *titleButton(QWidget *parent, const char *name, const char *image);

} // namespace OrvelScheduleFormParts
