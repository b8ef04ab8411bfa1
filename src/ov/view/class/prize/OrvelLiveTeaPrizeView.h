#pragma once

#include "view/class/prize/OrvelLivePrizeView.h"

// The teacher's award view: its own class-mode choice, prize buttons and the more-gifts button.
class OrvelLiveTeaPrizeView : public OrvelLivePrizeView
{
    Q_OBJECT
public:
    explicit OrvelLiveTeaPrizeView(QWidget *parent = nullptr);
    ~OrvelLiveTeaPrizeView() override;

    // Moves the mode choice; a change is reported like the teacher's own choice.
    void setMode(int mode) override;
    void setMoreGiftsEnabled(bool enabled);

    int modeIndex() const { return m_modeIndex; }
    bool isMoreGiftsEnabled() const { return m_moreGifts; }

private:
    int m_modeIndex = 0;
    bool m_moreGifts = false;
};
