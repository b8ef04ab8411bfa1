#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include "controller/IOrvelCtroller.h"

OrvelStuScheduleWidget::OrvelStuScheduleWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QStringLiteral("orvel_stu_schedule"))
{
    setWindowTitle(QStringLiteral("tarvo"));
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelStuScheduleWidget::~OrvelStuScheduleWidget() = default;
