#pragma once

#include "model/OrvelVoiceInfo.h"

#include "OvLiveObject.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class IOvLiveAudioMixer;
class MySlider;
class QLabel;
class QPushButton;

// One voice row: downloads, then plays, pauses, resumes and seeks its file on the live engine's
// audio mixer, with the progress below the name.
//
//   not downloaded --press--> (download asked) --setDownloaded--> idle
//   idle --press--> playing <--press--> paused
//   playing/paused --end of any mixer playback / another row starts / engine switch--> idle
class OrvelLiveVoiceItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kProgressMs = 41;
    static constexpr int kSeekResumeMs = 1000;
    static constexpr int kVolume = 80;

    explicit OrvelLiveVoiceItem(QWidget *parent = nullptr);
    ~OrvelLiveVoiceItem() override;

    void setVoiceInfo(const OrvelVoiceInfo &voice);
    void setDownloaded();
    void refreshState();

    void startPlay();
    void pausePlay();
    void resumePlay();
    void stopPlay();
    void resetPlay();
    void onEngineSwitched();

    static QString formatTime(int ms);
    // Test hook: shorter progress and seek-resume intervals (0 restores the defaults).
    static void setIntervalsForTesting(int progressMs, int seekResumeMs);

    QString url() const { return m_url; }
    bool isDownloaded() const { return m_downloaded; }
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool holdsMixer() const { return m_mixer != nullptr; }
    QPushButton *playButton() const { return m_btnPlay; }
    MySlider *slider() const { return m_slider; }
    QLabel *nameLabel() const { return m_lblName; }
    QLabel *currentTimeLabel() const { return m_lblCurrent; }
    QLabel *totalTimeLabel() const { return m_lblTotal; }
    bool isProgressRunning() const { return m_progress.isActive(); }

signals:
    void onDownload(QString url);
    void onAudioPlay();

public slots:
    void onPlayClicked();
    void onPlayFinish();
    void onProgressTimer();
    void onSliderPressed();
    void onSliderMoved(int value);
    void onSliderReleased();

private:
    void buildForm();
    // The mixer this row holds, if the engine that lent it is still the current one.
    IOvLiveAudioMixer *liveMixer();
    void listenTo(OvLiveObject *liveObject);

    QString m_name;
    QString m_url;
    QString m_localPath;
    bool m_downloaded = false;
    bool m_playing = false;
    bool m_paused = false;
    IOvLiveAudioMixer *m_mixer = nullptr;
    QPointer<OvLiveObject> m_liveObject;
    int m_duration = 0;
    QTimer m_progress;
    QPushButton *m_btnPlay = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblCurrent = nullptr;
    QLabel *m_lblTotal = nullptr;
    MySlider *m_slider = nullptr;
};
