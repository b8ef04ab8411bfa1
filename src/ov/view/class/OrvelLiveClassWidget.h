/*
 * Declares the classroom window, which is a widget and an OrvelView at once, so that a controller
 * can drive it through the public setters. The constructor creates the child widgets and pages,
 * and Qt's parent links own them. Callers that only need a page shown use setClassMode;
 * changeClassMode stays private because it also sends the mode out.
 */
#pragma once

#include "view/common/MFramelessWindow.h"
#include "view/common/OrvelView.h"

#include <QString>

class OrvelLiveClassController;
class OrvelLiveFullView;
class OrvelLivePrizeView;
class OrvelNormalLiveView;
class QImage;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
struct OrvelUserInfo;

// The window of one class: a title bar and one page per class mode. It shows what the class
// controller tells it and asks before the user leaves; the controller decides everything else.
class OrvelLiveClassWidget : public MFramelessWindow, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelLiveClassWidget(QWidget *parent = nullptr);
    ~OrvelLiveClassWidget() override;

    void setClassMode(int mode);
    void showPrize(const QString &prizeId);
    void showLeaveNotice(const QString &message);
    void showToast(const QString &text);
    void cancelMaskMode();
    QImage *currentPageImage();
    void setVideoCut(bool cut, const OrvelUserInfo &teacher, QImage *pageImage);
    void setDrawingEnabled(bool enabled);
    void setBeautyButtonVisible(bool visible);
    void setSwitchClassVisible(bool visible);
    void setVolumeLevel(int level);
    void setMoreGiftsEnabled(bool enabled);
    void fallbackToPdf(bool showPdf);

    OrvelNormalLiveView *normalView() const { return m_normalView; }
    OrvelLiveFullView *fullView() const { return m_fullView; }
    OrvelLivePrizeView *prizeView() const { return m_prizeView; }
    QWidget *currentPage() const;

signals:
    // The user wants to leave the class now.
    void onClassWidgetClosed();

public slots:
    void confirmClose();
    void onBtnMaxSizeClicked();

protected:
    bool event(QEvent *event) override;

private:
    void buildForm();
    void switchModeView(int mode);
    void changeClassMode(int mode);

    // Null when the view has no controller of this type. The destructor does not delete it.
    OrvelLiveClassController *m_controller = nullptr;
    // Size to return to from the maximised state, overwritten at each maximise through
    // onBtnMaxSizeClicked. The initial values only count if the window was maximised in another
    // way first.
    int m_nHeight = 699;
    int m_nWidth = 1120;
    QWidget *m_classRootView = nullptr;
    QWidget *m_titleBar = nullptr;
    QWidget *m_logo = nullptr;
    QPushButton *m_btnMinSize = nullptr;
    QPushButton *m_btnMaxsize = nullptr;
    QPushButton *m_btnClose = nullptr;
    QVBoxLayout *m_classArea = nullptr;
    QStackedWidget *m_pages = nullptr;
    OrvelNormalLiveView *m_normalView = nullptr;
    OrvelLiveFullView *m_fullView = nullptr;
    // Points to the teacher's or the student's variant, chosen in the constructor.
    OrvelLivePrizeView *m_prizeView = nullptr;
};
