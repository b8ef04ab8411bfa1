#pragma once

#include <QWidget>

// The playback volume popup (levels 1 to 4). Until it is built in full it keeps the level it is
// given and reports it.
class OrvelLiveVolume : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveVolume(QWidget *parent = nullptr);

    void setVolumeLevel(int level);
    int volumeLevel() const { return m_level; }

signals:
    void onVolumeChange(int value);

private:
    int m_level = 1;
};
