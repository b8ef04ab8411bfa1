#pragma once

#include "model/OrvelMaterialVideoInfo.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One row of the video list: the name, the download progress (label and a pink bar behind the
// row), and a button whose meaning follows the state:
//
//   0 not downloaded --button: sigVideoDownload--> 1 downloading --downloaded--> 2 ready
//   1 downloading --failed for good--> 0
//   2 ready --button: sigVideoPlay--> 3 playing --button: sigVideoPause / VIDEO_CONTROL--> 2
class OrvelMaterialVideoItem : public QWidget
{
    Q_OBJECT
public:
    enum State { NotDownloaded = 0, Downloading = 1, Ready = 2, Playing = 3 };

    explicit OrvelMaterialVideoItem(QWidget *parent = nullptr);
    ~OrvelMaterialVideoItem() override;

    void setVideoInfo(const OrvelMaterialVideoInfo &video);
    void setState(int state);
    void setProgress(float progress);
    void setDownloaded();

    int state() const { return m_state; }
    float progress() const { return m_progress; }
    QString id() const { return m_id; }
    bool isDownloaded() const { return m_downloaded; }
    QPushButton *controlButton() const { return m_btnControl; }
    QLabel *nameLabel() const { return m_lblName; }
    QLabel *progressLabel() const { return m_lblProgress; }

signals:
    void sigVideoDownload(QString url);
    void sigVideoPlay(QString strVideoID);
    void sigVideoPause();

public slots:
    void onVideoControl();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setControlType(const QString &type);

    QLabel *m_lblName = nullptr;
    QLabel *m_lblProgress = nullptr;
    QPushButton *m_btnControl = nullptr;
    QString m_name;
    QString m_url;
    QString m_backupUrl;
    QString m_id;
    QString m_localPath;
    bool m_downloaded = false;
    bool m_retried = false;
    int m_state = NotDownloaded;
    float m_progress = 0;
};
