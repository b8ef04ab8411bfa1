#pragma once

#include "view/class/OrvelLiveModeView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class NxAny;
class OrvelDeviceSettingWidget;
class OrvelFaceNamaWidget;
class OrvelLikeEffectWidget;
class OrvelLiveBottomTool;
class OrvelLiveChatImageWidget;
class OrvelLiveChatWidget;
class OrvelLiveCoursewareWidget;
class OrvelLiveTeaFullView;
class OrvelLiveVoiceView;
class OrvelLiveVolume;
class OrvelMaskControlWidget;
class OrvelMaterialVideoView;
class OrvelNormalLiveVideoWidget;
class OrvelPaintBoardTool;
class OrvelPensView;
class OrvelStickerNamaWidget;
class QHBoxLayout;
class QImage;
class QVBoxLayout;
struct OrvelUserInfo;

// Page of class mode 0, the working surface of a class: the courseware with the tool bar under it
// on the left, the video column above the chat on the right, and the popups the tool bar opens.
// It owns and places them, keeps at most one popup of the group open, and wires their signals:
// drawing goes to the courseware, what needs the class controller leaves through its signals.
class OrvelNormalLiveView : public QWidget, public OrvelLiveModeView
{
    Q_OBJECT
public:
    explicit OrvelNormalLiveView(QWidget *parent = nullptr);
    ~OrvelNormalLiveView() override;

    void enterMode() override;
    void leaveMode() override;

    void cancelMaskMode();
    // The shown courseware page at the size of the teacher's tile, for the caller to keep; null
    // while no PDF is open.
    QImage *currentPageImage();
    // Swaps the teacher's video and the courseware (or back); the video column takes the picture.
    void setVideoCut(bool cut, const OrvelUserInfo &teacher, QImage *pageImage);
    void setDrawingEnabled(bool enabled);
    void setBeautyButtonVisible(bool visible);
    void setSwitchClassVisible(bool visible);
    void setVolumeLevel(int level);
    // Moves the tool bar's class-mode choice; a change is reported like a user's choice.
    void setModeIndex(int mode);
    void showTeacherCameraClosed(bool closed);
    void fallbackToPdf(bool showPdf);

    int penMode() const { return m_penMode; }
    int modeIndex() const;
    int volumeLevel() const;
    bool isSwitchClassVisible() const;
    bool isActive() const { return m_active; }

    OrvelLiveBottomTool *bottomTool() const { return m_bottomTool; }
    OrvelLiveCoursewareWidget *coursewareWidget() const { return m_courseware; }
    OrvelNormalLiveVideoWidget *videoColumn() const { return m_videoColumn; }
    OrvelLiveChatWidget *chatWidget() const { return m_chat; }
    OrvelPaintBoardTool *colourPopup() const { return m_colourPopup; }
    OrvelLiveVoiceView *voicePanel() const { return m_voicePanel; }
    OrvelDeviceSettingWidget *devicePopup() const;
    OrvelLiveVolume *volumePopup() const { return m_volumePopup; }
    OrvelLiveTeaFullView *teacherFullView() const { return m_teacherFullView; }
    OrvelFaceNamaWidget *beautyPanel() const;
    OrvelMaterialVideoView *materialVideoView() const { return m_materialVideoView; }
    OrvelMaskControlWidget *maskControl() const { return m_maskControl; }
    OrvelLiveChatImageWidget *pictureViewer() const;
    OrvelLikeEffectWidget *likePicker() const { return m_likePicker; }
    OrvelPensView *pensView() const { return m_pensView; }
    OrvelStickerNamaWidget *teacherStickerPanel() const;
    OrvelStickerNamaWidget *studentStickerPanel() const;
    QWidget *toolArea() const { return m_toolArea; }

signals:
    void onClassModeChange(int mode);
    void onSwitchClass();
    void onPlayVolumeChange(int volume);
    void sigTeaVideoCut(QString strUserID, bool bVideoCut);
    void sigTeaVideoShowTip(bool bShowTip);
    void sigSaveTips(QString tip, int page, QString mid, int mType);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void connectChildren();
    void handPenMode();
    void closePopupGroup(QWidget *opening);
    QPoint buttonPos(QPoint global) const;

    void onPenClicked();
    void onTextClicked();
    void onMaskClicked();
    void onPenSelected(int type);
    void onPenHoverChanged(bool hovered);
    void toggleColourPopup();
    void toggleVoicePanel();
    void toggleMaterialVideoView();
    void toggleVolumePopup();
    void toggleDevicePopup();
    void toggleBeautyPanel();
    void onStickerWidget(const QString &userId, bool show);
    void onImageViewer(const QStringList &images, int index);
    void onTeachPlanClicked();

    void placeColourPopup();
    void placeVoicePanel();
    void placeMaterialVideoView(int gap);
    void placeVolumePopup();
    void placeDevicePopup();
    void placeBeautyPanel();
    void placeStickerPanel(OrvelStickerNamaWidget *panel, bool teacherTile);
    void placeLikePicker();

    void onShowLikeEffectWidget(const QString &event, const NxAny &data);
    void onDisableStudentSticker(const QString &event, const NxAny &data);

    // The form.
    QHBoxLayout *m_horizontalLayout = nullptr;
    QWidget *m_leftWidget = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_workArea = nullptr;
    QWidget *m_toolArea = nullptr;
    QVBoxLayout *m_toolAreaLayout = nullptr;
    QWidget *m_rightWidget = nullptr;
    QVBoxLayout *m_verticalLayout3 = nullptr;
    QWidget *m_videoArea = nullptr;
    QVBoxLayout *m_videoAreaLayout = nullptr;
    QVBoxLayout *m_chatArea = nullptr;

    OrvelLiveBottomTool *m_bottomTool = nullptr;
    OrvelLiveCoursewareWidget *m_courseware = nullptr;
    OrvelNormalLiveVideoWidget *m_videoColumn = nullptr;
    OrvelLiveChatWidget *m_chat = nullptr;
    OrvelPaintBoardTool *m_colourPopup = nullptr;
    OrvelLiveVoiceView *m_voicePanel = nullptr;
    QPointer<OrvelDeviceSettingWidget> m_devicePopup;
    OrvelLiveVolume *m_volumePopup = nullptr;
    int m_penMode = -1;
    OrvelLiveTeaFullView *m_teacherFullView = nullptr;
    QPointer<OrvelFaceNamaWidget> m_beautyPanel;
    OrvelMaterialVideoView *m_materialVideoView = nullptr;
    OrvelMaskControlWidget *m_maskControl = nullptr;
    QPointer<OrvelLiveChatImageWidget> m_pictureViewer;
    OrvelLikeEffectWidget *m_likePicker = nullptr;
    OrvelPensView *m_pensView = nullptr;
    QPointer<OrvelStickerNamaWidget> m_teacherSticker;
    QPointer<OrvelStickerNamaWidget> m_studentSticker;
    bool m_active = false;
};
