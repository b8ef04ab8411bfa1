#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// The playback volume popup over the volume button: a vertical slider of the levels 1 to 4 under
// a label naming the level ("x3").
class OrvelLiveVolume : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveVolume(QWidget *parent = nullptr);

    // Shows the level and moves the slider; a move reports the level like a user's choice.
    void setVolumeLevel(int level);
    int volumeLevel() const;

signals:
    void onVolumeChange(int value);

public slots:
    void onSliderValueChanged(int value);

private:
    QLabel *m_label = nullptr;
    QSlider *m_volumeSlider = nullptr;
};
