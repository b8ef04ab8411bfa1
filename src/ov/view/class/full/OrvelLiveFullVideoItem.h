#pragma once

#include "model/OrvelUserInfo.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"

#include <QWidget>

class OvCpuVideoRender;
class QLabel;

// A big video tile without buttons: the full view's pictures and the teacher's picture while the
// teacher has swapped it with the courseware. A state text replaces the picture when there is none.
class OrvelLiveFullVideoItem : public QWidget, public OrvelLiveVideoItem
{
    Q_OBJECT
public:
    explicit OrvelLiveFullVideoItem(QWidget *parent = nullptr);
    ~OrvelLiveFullVideoItem() override;

    void setAudioLevel(int level) override;
    void updateUserInfo(const OrvelUserInfo &info) override;
    OrvelUserInfo userInfo() const override;
    IOvLiveVideoView *renderView() override;
    OrvelLiveVideoSignals *videoSignals() override;

    void showCameraClosed(bool closed);

    OvCpuVideoRender *render() const { return m_render; }
    QLabel *stateLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showState();

    OrvelUserInfo m_info;
    OrvelLiveVideoSignals m_signals;
    QWidget *m_rootView = nullptr;
    QLabel *m_label = nullptr;
    OvCpuVideoRender *m_render = nullptr;
    bool m_cameraClosedShown = false;
};
