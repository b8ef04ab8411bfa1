#pragma once

#include "view/class/OrvelLiveModeView.h"

#include <QString>
#include <QWidget>

// Page of class mode 1: the award view. The teacher's edition has a mode choice and prize
// buttons; the student's only shows the prizes.
class OrvelLivePrizeView : public QWidget, public OrvelLiveModeView
{
    Q_OBJECT
public:
    explicit OrvelLivePrizeView(QWidget *parent = nullptr);
    ~OrvelLivePrizeView() override;

    void enterMode() override;
    void leaveMode() override;
    bool isActive() const { return m_active; }

    // Starts the prize's animation, also while the page is hidden.
    virtual void showPrize(const QString &prizeId);
    virtual void setMode(int mode);
    QString lastPrize() const { return m_lastPrize; }

signals:
    void onClassModeChange(int mode);
    void onClassPrize(QString prize);

protected:
    void setPlaceholderText(const QString &text);

private:
    bool m_active = false;
    QString m_lastPrize;
};
