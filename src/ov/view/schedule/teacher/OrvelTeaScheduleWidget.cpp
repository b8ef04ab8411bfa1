#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "controller/IOrvelCtroller.h"
#include "utils/OrvelViewIds.h"

OrvelTeaScheduleWidget::OrvelTeaScheduleWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(OrvelViewIds::TEA_SCHEDULE)
{
    setWindowTitle(QStringLiteral("tarvo"));
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelTeaScheduleWidget::~OrvelTeaScheduleWidget() = default;
