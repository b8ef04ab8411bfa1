/*
 * Declares a dialog that is both a Qt dialog and an OrvelView, the base through which it gets its
 * controller. Values come in through initSettings and setDeviceNames, and the private handlers
 * send the user's choices back. The members for page, language and capture mode only mirror what
 * is on screen, so that the buttons can be redrawn from them.
 */
#pragma once

#include "view/common/MBaseDialog.h"
#include "view/common/OrvelView.h"

class OrvelSettingController;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The modal settings dialog: Device, Setting, File Cache and About pages chosen from a menu on
// the left. It keeps no settings of its own: it shows what the controller gives it and hands
// every change straight to the controller, which stores it at once.
class OrvelSettingWidget : public MBaseDialog, public OrvelView
{
    Q_OBJECT
public:
    // The values serve as indexes into the page stack and the menu button array, so a new or moved
    // page must change in all three places.
    enum OrvelSettingPage { PageDevice = 0, PageSetting = 1, PageFileCache = 2, PageAbout = 3 };

    explicit OrvelSettingWidget(QWidget *parent);
    ~OrvelSettingWidget() override;

    void initSettings(bool autoRun, const QString &language, int captureMode, bool faceSticker);
    void setDeviceNames(const QString &camera, const QString &microphone, const QString &speaker);

    int currentPage() const { return m_page; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    // Shows the page in m_page, which has to be set before the call.
    void setCurrentPage();
    void updateOptionButtons();
    void onLanguagePressed();
    void onCapturePressed();
    void onClearFile();
    void onOpenFile();

    // Not owned, and null when no matching controller is found.
    OrvelSettingController *m_controller = nullptr;
    int m_page = PageDevice;
    // Empty until initSettings or a press sets it to a code such as "EN_US".
    QString m_language;
    // Matches a button only when it is 0 or 3.
    int m_captureMode = 0;

    QWidget *wdtTitlebar = nullptr;
    QLabel *labelTitle = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnDevice = nullptr;
    QPushButton *btnSetting = nullptr;
    QPushButton *btnDownload = nullptr;
    QPushButton *btnAbout = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *itemDevice = nullptr;
    QWidget *itemSetting = nullptr;
    QWidget *itemDown = nullptr;
    QWidget *itemAbout = nullptr;
    QLabel *labelSpeaker1 = nullptr;
    QLabel *labelAudio = nullptr;
    // The caption for the microphone row; label_10 is the one for the camera.
    QLabel *label_8 = nullptr;
    QLabel *labelMicphone = nullptr;
    QLabel *label_10 = nullptr;
    QLabel *labelCamera = nullptr;
    QPushButton *btnDeviceDetect = nullptr;
    QLabel *label_2 = nullptr;
    QCheckBox *autoRunCheckbox = nullptr;
    QLabel *label_3 = nullptr;
    QRadioButton *lanEN_US = nullptr;
    QRadioButton *lanZH_CN = nullptr;
    QLabel *label_6 = nullptr;
    QRadioButton *captureRadio_1 = nullptr;
    QRadioButton *captureRadio_2 = nullptr;
    QLabel *labFaceSticker = nullptr;
    QCheckBox *cbxFaceSticker = nullptr;
    QLabel *label = nullptr;
    QLineEdit *labelDownLoadUrl = nullptr;
    QPushButton *btnOpenFile = nullptr;
    QPushButton *btnClearFile = nullptr;
    QLabel *labelVersion = nullptr;
    QPushButton *btnCheckUpdate = nullptr;
};
