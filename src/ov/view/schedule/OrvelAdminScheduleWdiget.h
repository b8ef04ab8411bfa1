#pragma once

#include "view/common/OrvelView.h"

#include <QWidget>

// Top-level window of "orvel_admin_schedule" (its content comes with its own feature).
class OrvelAdminScheduleWdiget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelAdminScheduleWdiget(QWidget *parent = nullptr);
    ~OrvelAdminScheduleWdiget() override;
};
