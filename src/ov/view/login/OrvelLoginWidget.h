#pragma once

#include "view/common/OrvelView.h"

#include <QWidget>

// Top-level window of "orvel_login" (its content comes with its own feature).
class OrvelLoginWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelLoginWidget(bool autoLogin, QWidget *parent = nullptr);
    ~OrvelLoginWidget() override;
};
