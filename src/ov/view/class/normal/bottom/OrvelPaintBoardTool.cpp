#include "view/class/normal/bottom/OrvelPaintBoardTool.h"

OrvelPaintBoardTool::OrvelPaintBoardTool(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelPaintBoardTool"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelPaintBoardTool { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(216, 120);
}
