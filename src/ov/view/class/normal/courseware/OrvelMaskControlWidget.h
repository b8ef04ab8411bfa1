#pragma once

#include <QWidget>

// The teaching-mask size slider under the courseware.
class OrvelMaskControlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelMaskControlWidget(QWidget *parent = nullptr);

    void setSliderMaximum(int maximum) { m_maximum = maximum; }
    void resetSlider() { ++m_resets; }
    int sliderMaximum() const { return m_maximum; }
    int resetCount() const { return m_resets; }

signals:
    void sigMaskChange(int size);

private:
    int m_maximum = 100;
    int m_resets = 0;
};
