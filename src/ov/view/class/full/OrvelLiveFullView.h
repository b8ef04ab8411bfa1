#pragma once

#include "view/class/OrvelLiveModeView.h"

#include <QWidget>

// Page of class mode 2: every member's video over the whole window.
class OrvelLiveFullView : public QWidget, public OrvelLiveModeView
{
    Q_OBJECT
public:
    explicit OrvelLiveFullView(QWidget *parent = nullptr);
    ~OrvelLiveFullView() override;

    void enterMode() override;
    void leaveMode() override;
    bool isActive() const { return m_active; }

signals:
    void backToClassMode();

private:
    bool m_active = false;
};
