#pragma once

// Callers of the engine get every part of it with this one header.
#include "IOvLiveAudioMixer.h"
#include "IOvLiveChannelMessenger.h"
#include "IOvLiveDeviceManager.h"
#include "IOvLiveVideoView.h"
#include "OvLiveBeautyParams.h"
#include "OvLiveEngineType.h"
#include "OvLiveInitParams.h"
#include "OvLiveJoinParams.h"
#include "OvLiveObject.h"

#include <QString>
#include <QtGlobal>

// One live audio and video engine. Every call is made on the GUI thread; outcomes arrive as
// signals of liveObject(), always after the call that caused them has returned.
class IOvLiveEngine
{
public:
    virtual ~IOvLiveEngine() = default;

    // Starts the engine's media after init; false before init.
    virtual bool start() = 0;
    // Sends the own camera and microphone into the joined channel.
    virtual void startLocalStream() = 0;
    // Leaves the channel; onLiveUserLeave with an empty uid follows when the engine was in one.
    virtual void leaveChannel() = 0;
    virtual bool isInChannel() const = 0;
    virtual void muteLocalAudio(bool mute) = 0;
    virtual void muteLocalVideo(bool mute) = 0;
    // Own camera into the view; null stops drawing.
    virtual void setupLocalVideo(IOvLiveVideoView *view) = 0;
    // A member's video into the view; a null view detaches it.
    virtual void setupRemoteVideo(IOvLiveVideoView *view, quint64 uid) = 0;
    // Stops (true) or resumes receiving a member's video.
    virtual void muteRemoteVideo(quint64 uid, bool mute) = 0;
    // Stops (true) or resumes playing a member's sound here; its level is still reported.
    virtual void muteRemoteAudio(quint64 uid, bool mute) = 0;
    virtual void setPlaybackVolume(int volume) = 0; // 0..400, 100 is unchanged
    // Where the engine writes its log: a file (type 1) or a folder (type 2).
    virtual void setLogPath(const QString &path) = 0;
    // onLiveInvalidated or onLiveInvalidateFail(reason) follows; false when refused.
    virtual bool init(const OvLiveInitParams &params) = 0;
    // onLiveJoinSuccess with an empty uid follows; false when refused (not inited, already in a channel, no ids).
    virtual bool joinChannel(const OvLiveJoinParams &params) = 0;
    virtual bool isInited() const = 0;
    virtual IOvLiveAudioMixer *audioMixer() = 0;
    virtual IOvLiveChannelMessenger *channelMessenger() = 0; // may be null
    virtual OvLiveObject *liveObject() = 0;
    virtual void setBeautyParams(OvLiveBeautyParams params) = 0;
    // "none_filter" removes the sticker.
    virtual void setSticker(int bundleType, const QString &bundleItem) = 0;
    virtual QString version() const = 0;
    virtual IOvLiveDeviceManager *deviceManager() = 0; // may be null
    virtual OvLiveEngineType engineType() const = 0;
};
