#pragma once

#include <QWidget>

class QPushButton;
class QSlider;

// The teaching-mask size bar under the courseware: a slider between a smaller and a larger button;
// every change of the slider reports the spotlight's new side in pixels.
class OrvelMaskControlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelMaskControlWidget(QWidget *parent = nullptr);

    void setSliderMaximum(int maximum);
    // The slider back to its start: minimum 50, value 100 (or the maximum when that is smaller).
    void resetSlider();
    int sliderMaximum() const;
    int sliderValue() const;

signals:
    void sigMaskChange(int nValue);

public slots:
    void onSliderChange(int value);
    void onDecrease();
    void onIncrease();

private:
    QPushButton *m_btnDecrease = nullptr;
    QSlider *m_sliderControl = nullptr;
    QPushButton *m_btnIncrease = nullptr;
};
