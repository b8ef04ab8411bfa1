#pragma once

#include "view/class/prize/OrvelLivePrizeView.h"

// The student's award view: shows the prizes the teacher gives.
class OrvelLiveStuPrizeView : public OrvelLivePrizeView
{
    Q_OBJECT
public:
    explicit OrvelLiveStuPrizeView(QWidget *parent = nullptr);
    ~OrvelLiveStuPrizeView() override;
};
