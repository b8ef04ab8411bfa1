/*
 * Builds title bar buttons that differ only in object name and picture.
 */
#include "view/schedule/OrvelScheduleFormParts.h"

#include <QPushButton>

namespace OrvelScheduleFormParts {

QPushButton *titleButton(QWidget *parent, const char *name, const char *image)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(20, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // Both %1 marks take the same name, so "close" needs close.png and close_hover.png among the
    // resources.
    button->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/schedule/%1.png); outline: none;}"
                                         "QPushButton:hover{border-image: url(:/image/schedule/%1_hover.png);}")
                              .arg(QLatin1String(image)));
    return button;
}

} // namespace OrvelScheduleFormParts
