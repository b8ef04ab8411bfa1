#pragma once

#include "view/class/OrvelLiveModeView.h"

#include <QString>
#include <QWidget>

class QImage;
class QLabel;
struct OrvelUserInfo;

// Page of class mode 0: courseware, chat, the video column and the bottom tool bar. Until those
// parts exist it is a plain page that keeps the states the class window hands it.
class OrvelNormalLiveView : public QWidget, public OrvelLiveModeView
{
    Q_OBJECT
public:
    explicit OrvelNormalLiveView(QWidget *parent = nullptr);
    ~OrvelNormalLiveView() override;

    void enterMode() override;
    void leaveMode() override;

    void cancelMaskMode();
    // The shown courseware page at the size of the teacher's tile; null while no PDF is open.
    QImage *currentPageImage();
    void setVideoCut(bool cut, const OrvelUserInfo &teacher, QImage *pageImage);
    void setDrawingEnabled(bool enabled);
    void setBeautyButtonVisible(bool visible);
    void setSwitchClassVisible(bool visible);
    void setVolumeLevel(int level);
    void fallbackToPdf(bool showPdf);
    // Moves the bottom tool bar's class-mode choice; a change is reported like a user's choice.
    void setModeIndex(int mode);
    void showTeacherCameraClosed(bool closed);

    int modeIndex() const { return m_modeIndex; }
    int volumeLevel() const { return m_volumeLevel; }
    bool isSwitchClassVisible() const { return m_switchClassVisible; }
    bool isDrawingEnabled() const { return m_drawingEnabled; }
    bool isBeautyButtonVisible() const { return m_beautyVisible; }
    bool isShowingPdfOnly() const { return m_pdfOnly; }
    bool isActive() const { return m_active; }
    int maskCancelCount() const { return m_maskCancels; }

signals:
    void onClassModeChange(int mode);
    void onSwitchClass();
    void onPlayVolumeChange(int volume);
    void sigTeaVideoCut(QString strUserID, bool bVideoCut);
    void sigSaveTips(QString tip, int page, QString mid, int mType);
    void sigTeaVideoShowTip(bool bShowTip);

private:
    QLabel *m_label = nullptr;
    int m_modeIndex = 0;
    int m_volumeLevel = 0;
    bool m_switchClassVisible = false;
    bool m_drawingEnabled = true;
    bool m_beautyVisible = false;
    bool m_pdfOnly = false;
    bool m_active = false;
    int m_maskCancels = 0;
};
