#pragma once

#include <QPixmap>
#include <QWidget>

// The award stage's background with a slowly turning light. The angle moves on each paint, so
// the light stands still while the stage is hidden.
class OrvelLivePrizeRotateLight : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 41;

    explicit OrvelLivePrizeRotateLight(QWidget *parent = nullptr);
    ~OrvelLivePrizeRotateLight() override;

    int angle() const { return m_angle; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_light;
    QPixmap m_background;
    int m_angle = 0;
    int m_timer = 0;
};
