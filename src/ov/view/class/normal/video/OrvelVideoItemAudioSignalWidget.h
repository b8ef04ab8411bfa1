#pragma once

#include <QWidget>

// The speaking-level bar behind a tile's microphone button: white, filled from the bottom in the
// tile's dark colour as high as the level (0 to 100).
class OrvelVideoItemAudioSignalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelVideoItemAudioSignalWidget(QWidget *parent = nullptr);

    void setLevel(int level);
    int level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level = 0;
};
