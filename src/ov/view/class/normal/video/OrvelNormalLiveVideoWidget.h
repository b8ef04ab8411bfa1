#pragma once

#include "view/class/normal/video/OrvelLiveVideoView.h"

#include <QImage>
#include <QWidget>

#include <memory>

class OrvelLiveVideoController;
class OrvelNormalLiveVideoItem;
struct OrvelUserInfo;
class QVBoxLayout;

// The video column of the normal page: the teacher's (or observer's) tile above the student's.
// The normal page attaches it to the video controller while the page is shown. While the teacher
// has swapped video and courseware, the column keeps the page picture for the teacher's tile.
class OrvelNormalLiveVideoWidget : public QWidget, public OrvelLiveVideoView
{
    Q_OBJECT
public:
    explicit OrvelNormalLiveVideoWidget(QWidget *parent = nullptr);
    ~OrvelNormalLiveVideoWidget() override;

    OrvelLiveVideoItem *getVideoItem(bool second) override;
    void attach() override;
    void detach() override;

    // Shows the teacher on the first tile, with the page picture while the video is cut. The
    // column takes the picture over.
    void setTeacherVideo(const OrvelUserInfo &teacher, QImage *image);
    QPoint teacherVideoGlobalPos() const;
    QPoint studentVideoGlobalPos() const;
    QSize teacherVideoSize() const;

    OrvelNormalLiveVideoItem *teacherTile() const { return m_teacherItem; }
    OrvelNormalLiveVideoItem *studentTile() const { return m_studentItem; }
    const QImage *cutImage() const { return m_cutImage.get(); }

signals:
    void sigTeaVideoCut(QString userId, bool bVideoCut);
    void sigTeaStickerWidget(QString userId, bool bShow);
    void sigTeaVideoShowTip(bool bShowTip);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    OrvelLiveVideoController *controller() const;

    QVBoxLayout *m_layout = nullptr;
    OrvelNormalLiveVideoItem *m_teacherItem = nullptr;
    OrvelNormalLiveVideoItem *m_studentItem = nullptr;
    std::unique_ptr<QImage> m_cutImage;
};
