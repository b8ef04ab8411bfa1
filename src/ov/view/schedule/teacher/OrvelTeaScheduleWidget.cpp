#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include "controller/IOrvelCtroller.h"

OrvelTeaScheduleWidget::OrvelTeaScheduleWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QStringLiteral("orvel_tea_schedule"))
{
    setWindowTitle(QStringLiteral("tarvo"));
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelTeaScheduleWidget::~OrvelTeaScheduleWidget() = default;
