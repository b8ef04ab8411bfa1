#pragma once

#include "OvLiveDeviceList.h"

#include <QString>

// The engine's view of the computer's microphones, speakers and cameras.
class IOvLiveDeviceManager
{
public:
    virtual ~IOvLiveDeviceManager() = default;

    // Reads the devices again; the live object's onLiveDeviceUpdate follows.
    virtual void refreshDevices() = 0;
    // As refreshDevices, without waiting for the read: listing sound devices can take a good part of
    // a second, too long for a window that is about to show.
    virtual void refreshDevicesLater() { refreshDevices(); }
    virtual const OvLiveDeviceMap &deviceMap() const = 0;

    // A selection of an unknown id is ignored. current*() give (name, id); the id is empty when none is in use.
    virtual void selectSpeaker(const QString &id) = 0;
    virtual OvLiveDevice currentSpeaker() const = 0;
    virtual void selectMicphone(const QString &id) = 0;
    virtual OvLiveDevice currentMicphone() const = 0;
    virtual void selectCamera(const QString &id) = 0;
    virtual OvLiveDevice currentCamera() const = 0;

    // Camera picture into the view given to IOvLiveEngine::setupLocalVideo, also outside a channel.
    virtual void enableCameraTest(bool on) = 0;
    // While on, input levels 0..100 arrive as onLiveVolumeChange with an empty uid.
    virtual void enableMicphoneTest(bool on) = 0;
    // Starts (play true) or stops the file on the speaker in use.
    virtual void playTestAudio(const QString &path, bool play) = 0;
};
