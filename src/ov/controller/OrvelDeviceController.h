#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelDeviceInfo.h"
#include "utils/OrvelViewIds.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class IOvLiveEngine;
class IOvLiveVideoView;
class NxAny;
class OrvelDeviceModel;
class OrvelDeviceView;
class QWidget;

// Keeps the device model in step with the live engine: remembers the user's choice of each kind,
// hands a remembered choice to an engine that has none, tells other features when the chosen
// device goes or comes back, prompts for a device test when devices are missing, and serves the
// detection wizard and the in-class popup.
//
// Each device-list update of the engine runs, in order: checkDeviceChange (at most one of
// DEVICE_INSERT_EVENT / DEVICE_OUT_EVENT), updateDeviceList, updateCurDevice, checkDeviceSetting,
// setDeviceDetectWidget, and the model's onDeviceUpdated.
class OrvelDeviceController : public OrvelController
{
    Q_OBJECT
public:
    // The 1 ms deferral of SHOW_DEVICE_WIDGET, so the dispatch returns before the modal wizard runs.
    static constexpr int kShowDelayMs = 1;

    explicit OrvelDeviceController(const QString &name = OrvelViewIds::DEVICE);
    ~OrvelDeviceController() override;

    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void connectLiveEngine() override;
    void disconnectLiveEngine() override;

    // Stored choices (empty when nothing is chosen or there is no model).
    QString getCurAudioId() const;
    QString getCurCameraId() const;
    QString getCurMicId() const;
    // Stores the choice and selects it in the engine when the engine uses another device.
    void setCurAudioId(const QString &id);
    void setCurCameraId(const QString &id);
    void setCurMicId(const QString &id);

    void switchDownloadLine(bool mainLine);
    // Starts or stops the test sound of the language in use.
    void playTestSound(bool play);
    // The path playTestSound hands to the engine.
    static QString testSoundPath();
    void setCameraTest(IOvLiveVideoView *view, bool on);
    void setMicphoneTest(bool on);

    // Fills the bound device view: cameras, microphones, speakers.
    void setDeviceDetectWidget();

    OrvelDeviceView *boundDeviceView() const { return deviceView; }
    bool isWarningShown() const { return warningShown; }

public slots:
    void onLiveInvalidated();
    void onLiveDeviceUpdate();
    void onLiveVolumeChange(const QString &uid, int level);

private:
    void onShowDeviceWidget(const QString &event, const NxAny &data);
    void execDeviceDetectWidget();

    void checkDeviceChange();
    // 0 same, 1 added (not the chosen), 2 the chosen added, 3 removed (not the chosen), 4 the chosen removed.
    int compareDeviceList(int type, const OrvelDeviceList &engineList) const;
    void updateDeviceList();
    void updateCurDevice();
    void checkDeviceSetting();
    void showAutomaticWizard();
    OrvelDeviceList engineDevices(int type) const;
    void setCurId(int type, const QString &id);

    IOvLiveEngine *liveEngine = nullptr;
    OrvelDeviceModel *model = nullptr;
    OrvelDeviceView *deviceView = nullptr;
    // The settings window of the last SHOW_DEVICE_WIDGET; it may go away before the wizard opens.
    QPointer<QWidget> dialogParent;
    bool dialogParentGiven = false;
    bool warningShown = false;
    QList<QMetaObject::Connection> engineConnections;
};
