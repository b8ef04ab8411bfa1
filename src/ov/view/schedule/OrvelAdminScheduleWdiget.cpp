#include "view/schedule/OrvelAdminScheduleWdiget.h"

#include "controller/IOrvelCtroller.h"

OrvelAdminScheduleWdiget::OrvelAdminScheduleWdiget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QStringLiteral("orvel_admin_schedule"))
{
    setWindowTitle(QStringLiteral("tarvo"));
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelAdminScheduleWdiget::~OrvelAdminScheduleWdiget() = default;
