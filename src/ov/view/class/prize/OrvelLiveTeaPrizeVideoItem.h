/*
 * Declares a tile that keeps the last user it was given, since both the choice of notice and its
 * later translation are made from that state.
 */
#pragma once

#include "model/OrvelUserInfo.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"

#include <QWidget>

class OvCpuVideoRender;
class QLabel;

// The teacher's tile on the award stage: a plain picture, covered by a notice that says why
// there is none.
class OrvelLiveTeaPrizeVideoItem : public QWidget, public OrvelLiveVideoItem
{
    Q_OBJECT
public:
    explicit OrvelLiveTeaPrizeVideoItem(QWidget *parent = nullptr);
    ~OrvelLiveTeaPrizeVideoItem() override;

    void setAudioLevel(int level) override;
    void updateUserInfo(const OrvelUserInfo &user) override;
    OrvelUserInfo userInfo() const override;
    IOvLiveVideoView *renderView() override;
    OrvelLiveVideoSignals *videoSignals() override;

    OvCpuVideoRender *render() const { return m_render; }
    QWidget *overlay() const { return m_rootView; }
    QLabel *stateLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    // Covers the picture if there is a reason to, but never uncovers it; updateUserInfo() does
    // that beforehand.
    void showState();

    // Lies beneath m_rootView, outside the layout.
    OvCpuVideoRender *m_render = nullptr;
    OrvelLiveVideoSignals m_signals;
    OrvelUserInfo m_user;
    // The cover: the picture is seen only while this is hidden.
    QWidget *m_rootView = nullptr;
    QLabel *m_label = nullptr;
};
