#pragma once

#include "view/common/OrvelView.h"

#include <QWidget>

// Top-level window of "orvel_stu_schedule" (its content comes with its own feature).
class OrvelStuScheduleWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelStuScheduleWidget(QWidget *parent = nullptr);
    ~OrvelStuScheduleWidget() override;
};
