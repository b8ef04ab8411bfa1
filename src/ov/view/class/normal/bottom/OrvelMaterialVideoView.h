#pragma once

#include "model/OrvelMaterialVideoInfo.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

#include <QVector>
#include <QWidget>

class OrvelMaterialVideoItem;
class QLabel;
class QListWidget;

// The class-video list popup of the normal class view: one row per video, or "no videos".
// Rows download through the controller and start or stop the player with SHOW_MEDIA.
class OrvelMaterialVideoView : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelMaterialVideoView(QWidget *parent = nullptr);
    ~OrvelMaterialVideoView() override;

    // Adds one row per video; an empty list shows "no videos" in the middle.
    void setVideoList(QVector<OrvelMaterialVideoInfo> videos);
    void setDownloadProgress(float progress, const QString &id);
    void setVideoDownloaded(const QString &id);
    void setVideoPaused(const QString &id);
    // The download failed for good: the row offers it again.
    void setDownloadFailed(const QString &id);

    QVector<OrvelMaterialVideoItem *> rows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_lblEmpty; }
    QListWidget *listWidget() const { return m_listWidget; }

public slots:
    void onVideoDownLoad(QString strVideoID);
    void onVideoPlay(QString strVideoID);
    void onVideoPause();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    OrvelMaterialVideoItem *rowOf(const QString &id) const;
    void logPlaces() const;

    QVector<OrvelMaterialVideoItem *> m_rows;
    QListWidget *m_listWidget = nullptr;
    QLabel *m_lblEmpty = nullptr;
    QLabel *m_lblTitle = nullptr;
};
