#pragma once

#include "model/OrvelDeviceInfo.h"

class QComboBox;

// A view of the devices: the detection wizard or the in-class popup. The device controller fills
// it on binding and after every device-list update.
class OrvelDeviceView
{
public:
    virtual ~OrvelDeviceView() = default;

    virtual void setAudioDevice(const OrvelDeviceList &devices, const QString &curId) = 0;
    virtual void setCameraDevice(const OrvelDeviceList &devices, const QString &curId) = 0;
    virtual void setMicphoneDevice(const OrvelDeviceList &devices, const QString &curId) = 0;
    // Input level 0..100 while the microphone test runs.
    virtual void setMicphoneLevel(int level) = 0;

protected:
    // Refills a device box without telling the controller (a refill is not a choice of the user)
    // and selects the device with the given id (the last one with it), else the first.
    static void fillBox(QComboBox *box, const OrvelDeviceList &devices, const QString &curId);
};
