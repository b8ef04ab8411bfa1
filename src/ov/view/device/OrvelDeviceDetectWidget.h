#pragma once

#include "view/common/MBaseDialog.h"
#include "view/common/OrvelView.h"
#include "view/device/OrvelDeviceView.h"

#include <memory>

class OrvelDeviceController;
class OvCpuVideoRender;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The device test before a class: speaker (test sound), microphone (level bar), camera (picture),
// then a report of the answers. One test runs at a time, and every test it started stops when the
// wizard ends, however it ends (a button, Esc, a close from the system, or its destruction).
//
//   step 0 start page --Start--> 1 speaker --answer--> 2 microphone --answer--> 3 camera --answer--> 4 report
//   report: "Test again" to 1, "Confirm" ends with Accepted; both close buttons end with Accepted;
//   Esc or a close from the system ends without.
class OrvelDeviceDetectWidget : public MBaseDialog, public OrvelView, public OrvelDeviceView
{
    Q_OBJECT
public:
    explicit OrvelDeviceDetectWidget(QWidget *parent = nullptr);
    ~OrvelDeviceDetectWidget() override;

    void setAudioDevice(const OrvelDeviceList &devices, const QString &curId) override;
    void setCameraDevice(const OrvelDeviceList &devices, const QString &curId) override;
    void setMicphoneDevice(const OrvelDeviceList &devices, const QString &curId) override;
    void setMicphoneLevel(int level) override;

    int step() const { return m_step; }
    bool isPlayingAudio() const { return m_playingAudio; }
    bool isTestMicphone() const { return m_testMicphone; }
    bool isTestCamera() const { return m_isTestCamera; }
    OvCpuVideoRender *renderView() const { return m_render; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onAudioComboBoxChange(int index);
    void onCameraComboBoxChange(int index);
    void onMicComboBoxChange(int index);

private:
    struct Form;

    void retranslate();
    void showStep();
    void onStepResult(bool ok);
    void playAudio(bool play);
    void testMicphone(bool on);
    void testCamera(bool on);
    void stopTests();

    std::unique_ptr<Form> ui;
    OrvelDeviceController *m_controller = nullptr;
    OvCpuVideoRender *m_render = nullptr;
    int m_step = 0;
    OrvelDeviceList m_audioDevices;
    OrvelDeviceList m_cameraDevices;
    OrvelDeviceList m_micDevices;
    QString m_audioId;
    QString m_cameraId;
    QString m_micId;
    bool m_playingAudio = false;
    bool m_audioResult = false;
    bool m_testMicphone = false;
    bool m_micResult = false;
    bool m_isTestCamera = false;
    bool m_cameraResult = false;
};
