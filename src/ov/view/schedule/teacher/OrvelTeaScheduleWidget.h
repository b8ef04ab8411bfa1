#pragma once

#include "view/common/OrvelView.h"

#include <QWidget>

// Top-level window of "orvel_tea_schedule" (its content comes with its own feature).
class OrvelTeaScheduleWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelTeaScheduleWidget(QWidget *parent = nullptr);
    ~OrvelTeaScheduleWidget() override;
};
