#pragma once

#include "model/OrvelUserInfo.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"

#include <QWidget>

class OvCpuVideoRender;
class QLabel;

// The student's tile on the award stage: the picture with a strip below it holding the name and
// the like count. A text replaces the picture while there is none to show.
class OrvelLiveStuPrizeVideoItem : public QWidget, public OrvelLiveVideoItem
{
    Q_OBJECT
public:
    explicit OrvelLiveStuPrizeVideoItem(QWidget *parent = nullptr);
    ~OrvelLiveStuPrizeVideoItem() override;

    void setAudioLevel(int level) override;
    void updateUserInfo(const OrvelUserInfo &user) override;
    OrvelUserInfo userInfo() const override;
    IOvLiveVideoView *renderView() override;
    OrvelLiveVideoSignals *videoSignals() override;

    OvCpuVideoRender *render() const { return m_render; }
    QLabel *stateLabel() const { return m_labelVideo; }
    QLabel *nameLabel() const { return m_labelName; }
    QLabel *likeLabel() const { return m_labelLikeNum; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void showState();

    OvCpuVideoRender *m_render = nullptr;
    OrvelLiveVideoSignals m_signals;
    OrvelUserInfo m_user;
    QWidget *m_videoWidget = nullptr;
    QLabel *m_labelVideo = nullptr;
    QLabel *m_labelName = nullptr;
    QLabel *m_labelLikeNum = nullptr;
};
