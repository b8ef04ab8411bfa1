#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QIODevice;
class QObject;
class QWidget;

// The media devices of the program: sound devices, cameras, sound files, the chime and the
// class-video player, on QtMultimedia. QtMultimedia brings the sound server's client and a score
// of codec libraries with it, so this layer lives in a plugin of its own, libtarvo_media.so beside
// the program, loaded with the first use of a device (see OvMediaBackend.h): a start that only
// shows the sign-in window maps none of it.
//
// Only plain C++ crosses the boundary (the program cannot link the plugin's meta-objects, nor the
// plugin the program's): results come back through std::function callbacks, each called on the
// thread of the context object given with it. Every object handed out is deleted by the caller,
// on the thread that made it.

// Sound as the program hands it over: 16-bit signed little-endian samples, interleaved.
struct OvPcmFormat
{
    int sampleRate = 0;
    int channels = 0;
};

// A block of decoded sound as the decoder gave it.
struct OvPcmBlock
{
    int sampleRate = 0;
    int channels = 0;
    // 16 for signed integers, 32 for floats; anything else is a format the caller cannot use.
    int sampleBits = 0;
    bool isFloat = false;
    const void *data = nullptr;
    int sampleCount = 0; // all channels together
    int byteCount = 0;
};

struct OvCameraDevice
{
    QString id; // the system's device name
    QString description;
};

enum class OvAudioMode {
    Input,
    Output
};

// One open microphone or speaker.
class IOvAudioStream
{
public:
    virtual ~IOvAudioStream() = default; // stops and closes the device
    // The device to read the recorded sound from or to write the sound to play into; null when the
    // stream was opened with a device of the caller's own.
    virtual QIODevice *device() const = 0;
    virtual int bufferSize() const = 0;
    virtual int bytesFree() const = 0; // room to write into a speaker (0 for a microphone)
    virtual qint64 processedUSecs() const = 0;
    // The sound system stopped the device on its own (its server went away, the device was pulled
    // out): it must not be read or written again.
    virtual bool hasFailed() const = 0;
};

class IOvCameraSource
{
public:
    virtual ~IOvCameraSource() = default;
    // Stops and lets the device go; no frame follows.
    virtual void stop() = 0;
};

class IOvSoundDecoding
{
public:
    // Abandons the decoding: no callback follows, also when deleted from inside one.
    virtual ~IOvSoundDecoding() = default;
};

struct OvMediaPlayerCallbacks
{
    std::function<void(qint64 ms)> positionChanged;
    std::function<void(qint64 ms)> durationChanged;
    std::function<void()> endOfMedia;
    std::function<void(const QString &reason)> failed;
};

// A video player drawing into a widget of its own.
class IOvMediaPlayer
{
public:
    enum State {
        StoppedState,
        PlayingState,
        PausedState
    };

    virtual ~IOvMediaPlayer() = default;
    // The picture, a child of the widget given when the player was made.
    virtual QWidget *videoWidget() const = 0;
    // An empty URL unloads the media.
    virtual void setUrl(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual int state() const = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
};

class IOvMediaBackend
{
public:
    virtual ~IOvMediaBackend() = default;

    // The device names of one kind (microphones leave out the monitors of speakers).
    virtual QStringList audioDevices(OvAudioMode mode) const = 0;
    // The device of the name (also one the lists leave out), or the system's default for an empty
    // name; empty when none.
    virtual QString audioDevice(OvAudioMode mode, const QString &name) const = 0;
    virtual QList<OvCameraDevice> cameras() const = 0;

    // Opens the device (as audioDevice() finds it) in the format, started. With an own device the
    // sound system writes the recorded sound into it, or reads the sound to play from it;
    // without one the stream's device() is read or written. Null when there is no such device, it
    // cannot take the format or did not open; *error then says why.
    virtual IOvAudioStream *openAudio(OvAudioMode mode, const QString &name, const OvPcmFormat &format, int bufferBytes,
                                      QIODevice *own, QString *error)
        = 0;

    // Starts the camera of the id; frames and a failure come on context's thread. Null when no
    // camera has the id.
    virtual IOvCameraSource *openCamera(const QString &id, QObject *context,
                                        std::function<void(const QImage &)> onFrame,
                                        std::function<void(const QString &)> onFailed)
        = 0;

    // Decodes a sound file, asking for the format (a decoder that will not convert gives its own).
    // Blocks, then the end or a failure, come on context's thread, never inside this call.
    virtual IOvSoundDecoding *decodeFile(const QString &path, const OvPcmFormat &wanted, QObject *context,
                                         std::function<void(const OvPcmBlock &)> onBlock,
                                         std::function<void()> onFinished,
                                         std::function<void(const QString &)> onFailed)
        = 0;

    // Plays a short sound file once on the default speaker, without waiting.
    virtual void playSound(const QString &path) = 0;

    // A video player whose picture is a child of videoParent; callbacks come on its thread.
    virtual IOvMediaPlayer *createMediaPlayer(QWidget *videoParent, OvMediaPlayerCallbacks callbacks) = 0;
};

// The plugin's entry points, looked up by name. The version changes with the interfaces above, so a
// stale plugin is refused rather than called.
#define OV_MEDIA_PLUGIN_INTERFACE_VERSION 1
extern "C" {
typedef int (*OvMediaInterfaceVersionFn)();
// The one backend of the process, made on first call and kept until the process ends.
typedef IOvMediaBackend *(*OvMediaBackendFn)();
}
#define OV_MEDIA_INTERFACE_VERSION_SYMBOL "vostraMediaInterfaceVersion"
#define OV_MEDIA_BACKEND_SYMBOL "vostraMediaBackend"
