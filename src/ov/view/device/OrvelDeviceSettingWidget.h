#pragma once

#include "view/common/OrvelView.h"
#include "view/device/OrvelDeviceView.h"

#include <QWidget>

#include <memory>

class OrvelDeviceController;
class QComboBox;
class QLabel;
class QPushButton;

// The small device panel of the class window: switch speaker, microphone and camera without
// leaving the class. A child widget of the class window; it deletes itself when closed and, while
// it exists, is the device controller's bound view. A download-line chooser is built in but hidden.
class OrvelDeviceSettingWidget : public QWidget, public OrvelView, public OrvelDeviceView
{
    Q_OBJECT
public:
    explicit OrvelDeviceSettingWidget(QWidget *parent = nullptr);
    ~OrvelDeviceSettingWidget() override;

    void setAudioDevice(const OrvelDeviceList &devices, const QString &curId) override;
    void setCameraDevice(const OrvelDeviceList &devices, const QString &curId) override;
    void setMicphoneDevice(const OrvelDeviceList &devices, const QString &curId) override;
    // The popup shows no level.
    void setMicphoneLevel(int level) override;

signals:
    void onDeviceSettingClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onAudioBoxChange(int index);
    void onMicphoneBoxChange(int index);
    void onCameraBoxChange(int index);
    void onDownloadLineBoxChange(int index);

private:
    struct Form;
    void retranslate();
    // Fills a box without reporting the refill as a choice.

    std::unique_ptr<Form> ui;
    OrvelDeviceController *m_controller = nullptr;
    OrvelDeviceList m_audioDevices;
    OrvelDeviceList m_cameraDevices;
    OrvelDeviceList m_micDevices;
    QString m_audioId;
    QString m_cameraId;
    QString m_micId;
};
