#pragma once

#include "view/common/MFramelessWindow.h"
#include "view/common/OrvelView.h"

// Base of the student and teacher home windows: carries the view identifier and the close
// handling they share (refused in class, otherwise the quit dialog: exit or log out). The derived
// window binds itself to its controller at the end of its own constructor.
class OrvelScheduleWidget : public MFramelessWindow, public OrvelView
{
    Q_OBJECT
public:
    OrvelScheduleWidget(QWidget *parent, const QString &viewId);
    ~OrvelScheduleWidget() override;

public slots:
    void onBtnCloseClicked();
};
