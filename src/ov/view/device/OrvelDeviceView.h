#pragma once

#include "model/OrvelDeviceInfo.h"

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
};
