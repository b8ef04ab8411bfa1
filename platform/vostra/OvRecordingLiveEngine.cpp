/*
 * Calls on the engine and on its mixer, messenger and device manager all end in record(), which
 * appends them to one list, so their order across the parts is kept. A few calls also change
 * simple flags that the state getters report. Tests reach the engine through the manager once
 * installFactory() has run, then read the list whole, by name or without the queries.
 */
#include "OvRecordingLiveEngine.h"

#include "IOvLiveVideoView.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingAudioMixer.h"
#include "OvRecordingChannelMessenger.h"
#include "OvRecordingDeviceManager.h"

// The parts receive this while the engine is still being built; their constructors only store the
// pointer and record nothing.
OvRecordingLiveEngine::OvRecordingLiveEngine(OvLiveEngineType type)
    : m_type(type)
    , m_liveObject(std::make_unique<OvLiveObject>())
    , m_mixer(std::make_unique<OvRecordingAudioMixer>(this))
    , m_messenger(std::make_unique<OvRecordingChannelMessenger>(this))
    , m_devices(std::make_unique<OvRecordingDeviceManager>(this))
{
}

// Defined here because the unique_ptr members need the complete part types to delete them, and the
// header only declares those forward.
OvRecordingLiveEngine::~OvRecordingLiveEngine() = default;

void OvRecordingLiveEngine::installFactory()
{
    // The factory acts when the manager creates an engine; the type asked for is passed on and
    // later returned by engineType().
    OvLiveEngineManager::instance().setEngineFactoryForTesting(
        [](OvLiveEngineType type) -> std::unique_ptr<IOvLiveEngine> { return std::make_unique<OvRecordingLiveEngine>(type); });
}

OvRecordingLiveEngine *OvRecordingLiveEngine::current()
{
    // The cast gives null when the manager's engine is of another class or there is none, so
    // callers must check the result.
    return dynamic_cast<OvRecordingLiveEngine *>(OvLiveEngineManager::instance().getLiveEngine());
}

bool OvRecordingLiveEngine::start()
{
    record(QStringLiteral("start"));
    return true;
}

void OvRecordingLiveEngine::startLocalStream()
{
    record(QStringLiteral("startLocalStream"));
}

void OvRecordingLiveEngine::leaveChannel()
{
    record(QStringLiteral("leaveChannel"));
    // Recorded and cleared even when no channel was joined.
    m_inChannel = false;
}

bool OvRecordingLiveEngine::isInChannel() const
{
    // Even a const getter leaves an entry, so reading state adds to calls() and callNames().
    record(QStringLiteral("isInChannel"), {}, true);
    return m_inChannel;
}

void OvRecordingLiveEngine::muteLocalAudio(bool mute)
{
    record(QStringLiteral("muteLocalAudio"), {mute});
}

void OvRecordingLiveEngine::muteLocalVideo(bool mute)
{
    record(QStringLiteral("muteLocalVideo"), {mute});
}

void OvRecordingLiveEngine::setupLocalVideo(IOvLiveVideoView *view)
{
    // Only the pointer is stored. The entry doesn't keep the view alive, so compare the pointer
    // later rather than follow it.
    record(QStringLiteral("setupLocalVideo"), {QVariant::fromValue(view)});
}

void OvRecordingLiveEngine::setupRemoteVideo(IOvLiveVideoView *view, quint64 uid)
{
    record(QStringLiteral("setupRemoteVideo"), {QVariant::fromValue(view), uid});
}

void OvRecordingLiveEngine::muteRemoteVideo(quint64 uid, bool mute)
{
    record(QStringLiteral("muteRemoteVideo"), {uid, mute});
}

void OvRecordingLiveEngine::muteRemoteAudio(quint64 uid, bool mute)
{
    record(QStringLiteral("muteRemoteAudio"), {uid, mute});
}

void OvRecordingLiveEngine::setPlaybackVolume(int volume)
{
    record(QStringLiteral("setPlaybackVolume"), {volume});
}

void OvRecordingLiveEngine::setLogPath(const QString &path)
{
    record(QStringLiteral("setLogPath"), {path});
}

bool OvRecordingLiveEngine::init(const OvLiveInitParams &params)
{
    // The variant holds a copy of the parameters, so the entry keeps the values as they were at
    // this call.
    record(QStringLiteral("init"), {QVariant::fromValue(params)});
    m_inited = true;
    return true;
}

bool OvRecordingLiveEngine::joinChannel(const OvLiveJoinParams &params)
{
    record(QStringLiteral("joinChannel"), {QVariant::fromValue(params)});
    // Joining succeeds without a check that init() came first; the order can be seen in the
    // recorded calls.
    m_inChannel = true;
    return true;
}

bool OvRecordingLiveEngine::isInited() const
{
    record(QStringLiteral("isInited"), {}, true);
    return m_inited;
}

IOvLiveAudioMixer *OvRecordingLiveEngine::audioMixer()
{
    record(QStringLiteral("audioMixer"), {}, true);
    // The flag only hides the mixer from callers. The object stays alive, and recordingMixer()
    // still returns it, so its durations can be set beforehand.
    return m_hasMixer ? m_mixer.get() : nullptr;
}

IOvLiveChannelMessenger *OvRecordingLiveEngine::channelMessenger()
{
    record(QStringLiteral("channelMessenger"), {}, true);
    return m_hasMessenger ? m_messenger.get() : nullptr;
}

OvLiveObject *OvRecordingLiveEngine::liveObject()
{
    record(QStringLiteral("liveObject"), {}, true);
    return m_liveObject.get();
}

void OvRecordingLiveEngine::setBeautyParams(OvLiveBeautyParams params)
{
    record(QStringLiteral("setBeautyParams"), {QVariant::fromValue(params)});
}

void OvRecordingLiveEngine::setSticker(int bundleType, const QString &bundleItem)
{
    record(QStringLiteral("setSticker"), {bundleType, bundleItem});
}

QString OvRecordingLiveEngine::version() const
{
    record(QStringLiteral("version"), {}, true);
    return m_version;
}

IOvLiveDeviceManager *OvRecordingLiveEngine::deviceManager()
{
    record(QStringLiteral("deviceManager"), {}, true);
    return m_hasDevices ? m_devices.get() : nullptr;
}

OvLiveEngineType OvRecordingLiveEngine::engineType() const
{
    record(QStringLiteral("engineType"), {}, true);
    return m_type;
}

QList<OvRecordedCall> OvRecordingLiveEngine::calls() const
{
    // The caller gets its own list, which later calls don't extend.
    return m_calls;
}

QStringList OvRecordingLiveEngine::callNames() const
{
    QStringList names;
    for (const OvRecordedCall &call : m_calls)
        names << call.name;
    return names;
}

QStringList OvRecordingLiveEngine::actionNames() const
{
    QStringList names;
    // After isInChannel, joinChannel and leaveChannel, this gives just the last two names, while
    // callNames() gives all three.
    for (const OvRecordedCall &call : m_calls) {
        if (!call.query)
            names << call.name;
    }
    return names;
}

QList<OvRecordedCall> OvRecordingLiveEngine::callsNamed(const QString &name) const
{
    QList<OvRecordedCall> found;
    for (const OvRecordedCall &call : m_calls) {
        // The match is exact and case-sensitive, so calls on a part need their prefix, as in
        // "mixer.start". No match gives an empty list.
        if (call.name == name)
            found << call;
    }
    return found;
}

void OvRecordingLiveEngine::clearCalls()
{
    // Only the log is emptied; flags, version and devices keep their values.
    m_calls.clear();
}

void OvRecordingLiveEngine::record(const QString &name, const QVariantList &args, bool query) const
{
    // Const so that const getters and the parts, which hold a const engine pointer, can record;
    // the list is mutable for this. There is no lock, so all recording must happen on one thread.
    m_calls.append({name, args, query});
}

void OvRecordingLiveEngine::setInChannel(bool inChannel)
{
    // Sets the state without an entry, so test setup doesn't show up among the recorded calls.
    m_inChannel = inChannel;
}

void OvRecordingLiveEngine::setInited(bool inited)
{
    m_inited = inited;
}

void OvRecordingLiveEngine::setVersion(const QString &version)
{
    m_version = version;
}

void OvRecordingLiveEngine::setHasAudioMixer(bool has)
{
    m_hasMixer = has;
}

void OvRecordingLiveEngine::setHasChannelMessenger(bool has)
{
    m_hasMessenger = has;
}

void OvRecordingLiveEngine::setHasDeviceManager(bool has)
{
    m_hasDevices = has;
}

OvRecordingAudioMixer *OvRecordingLiveEngine::recordingMixer() const
{
    // Returned regardless of the has flag and without recording a query. The engine keeps
    // ownership.
    return m_mixer.get();
}

OvRecordingDeviceManager *OvRecordingLiveEngine::recordingDevices() const
{
    return m_devices.get();
}
