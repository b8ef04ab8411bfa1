#pragma once

#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

#include <QWidget>

class OrvelMediaPlayController;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The class-video window: frameless, shown maximised over the class window, only the picture.
// Its controller plays into the player's picture, which it hands to the window when it binds.
// The control strip (play/pause, position, time) is built but stays hidden: the teacher's
// messages and the video list drive the player.
class OrvelMediaPlayView : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelMediaPlayView(QWidget *parent = nullptr);
    ~OrvelMediaPlayView() override;

    void setFilePath(const QString &path);
    QString filePath() const { return m_filePath; }
    // Puts the video output above the strip and starts the player on the file path.
    void startPlay();
    void setSliderMinimum(int value);
    // The maximum is the given duration less 100 ms, so that the last position stays reachable.
    void setSliderMaximum(int value);
    // Writes the position as "mm:ss" below an hour, else "hh:mm:ss".
    void showPosition(qint64 positionMs);
    static QString formatPosition(qint64 positionMs);

    // The player's picture, taken into the window (once).
    void setVideoOutput(QWidget *output);
    QWidget *videoOutput() const { return m_videoOutput; }

    QSlider *slider() const { return m_slider; }
    QPushButton *playButton() const { return m_btnPlayPause; }
    QWidget *controlStrip() const { return m_controlStrip; }
    QLabel *positionLabel() const { return m_lblPosition; }

signals:
    void sigClose();

public slots:
    void onPlay();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    OrvelMediaPlayController *controller() const;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_controlStrip = nullptr;
    QPushButton *m_btnPlayPause = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_lblPosition = nullptr;
    QWidget *m_videoOutput = nullptr;
    QString m_filePath;
};
