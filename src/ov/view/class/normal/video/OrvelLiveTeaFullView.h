#pragma once

#include "view/class/normal/video/OrvelLiveVideoView.h"

#include <QWidget>

class OrvelLiveFullVideoItem;
class OrvelLiveVideoController;
struct OrvelUserInfo;

// The teacher's big picture in the courseware's place while the teacher has swapped them. It is
// never the controller's view: it binds its one tile to the teacher directly.
class OrvelLiveTeaFullView : public QWidget, public OrvelLiveVideoView
{
    Q_OBJECT
public:
    explicit OrvelLiveTeaFullView(QWidget *parent = nullptr);
    ~OrvelLiveTeaFullView() override;

    OrvelLiveVideoItem *getVideoItem(bool second) override;
    void attach() override;
    void detach() override;

    void bindTeacherVideo(const OrvelUserInfo &teacher);
    void unbindTeacherVideo();
    void showCameraClosed(bool closed);

    OrvelLiveFullVideoItem *tile() const { return m_item; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    OrvelLiveVideoController *controller() const;

    OrvelLiveFullVideoItem *m_item = nullptr;
};
