#pragma once

#include "model/OrvelUserInfo.h"
#include "view/class/normal/video/OrvelLiveVideoItem.h"
#include "view/class/normal/video/OrvelLiveVideoSignals.h"

#include <QWidget>

class OrvelVideoItemAudioSignalWidget;
class OvCpuVideoRender;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A tile of the video column: one member's live picture with name, likes, a state text and, by
// the viewer's role, the teacher's buttons for the member's camera, microphone, drawing, hand
// control and the video cut. It shows the copy of the record it was last given.
class OrvelNormalLiveVideoItem : public QWidget, public OrvelLiveVideoItem
{
    Q_OBJECT
public:
    explicit OrvelNormalLiveVideoItem(QWidget *parent = nullptr);
    ~OrvelNormalLiveVideoItem() override;

    void setAudioLevel(int level) override;
    void updateUserInfo(const OrvelUserInfo &info) override;
    OrvelUserInfo userInfo() const override;
    IOvLiveVideoView *renderView() override;
    OrvelLiveVideoSignals *videoSignals() override;

    // The teacher's video and the courseware swapped or back; while swapped the tile shows the
    // given page picture (not kept) in place of the live picture.
    void setCutState(const OrvelUserInfo &info, const QImage *image);

    OrvelVideoItemAudioSignalWidget *audioSignalWidget() const { return m_audioSignal; }
    QLabel *cutImageLabel() const { return m_cutImage; }
    OvCpuVideoRender *render() const { return m_render; }

signals:
    void sigTeaVideoCut(QString userId, bool bVideoCut);
    void sigTeaVideoShowTip(bool bShowTip);
    void sigTeaStickerWidget(QString userId, bool bShow);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void refreshTools();
    void refreshStateText();
    void showStateText(const QString &text);
    void setCutButtonImages(bool cut);
    bool isOwnTile() const;
    int ownRole() const;
    bool teacherInChannel() const;

    OrvelUserInfo m_info;
    OrvelLiveVideoSignals m_signals;
    bool m_hovered = false;

    QWidget *m_videoContentView = nullptr;
    QWidget *m_toolArea = nullptr;
    QWidget *m_nameWidget = nullptr;
    QWidget *m_praiseWidget = nullptr;
    QLabel *m_praiseIcon = nullptr;
    QLabel *m_labelLikeNum = nullptr;
    QLabel *m_labelName = nullptr;
    QLabel *m_lblSignal = nullptr;
    QLabel *m_labelVideoInfo = nullptr;
    QWidget *m_videoToolWidget = nullptr;
    QWidget *m_audioBackground = nullptr;
    QPushButton *m_btnAudio = nullptr;
    QPushButton *m_btnSticker = nullptr;
    QPushButton *m_btnCamera = nullptr;
    QWidget *m_videoToolBox = nullptr;
    QPushButton *m_btnPaint = nullptr;
    QPushButton *m_btnHandControl = nullptr;
    QPushButton *m_btnLikeNum = nullptr;
    QPushButton *m_btnCutVideo = nullptr;
    OrvelVideoItemAudioSignalWidget *m_audioSignal = nullptr;
    OvCpuVideoRender *m_render = nullptr;
    QLabel *m_cutImage = nullptr;
};
