/*
 * Implements the media backend on QtMultimedia. Devices are found by name, and each successful
 * open call returns a new object that the caller owns; deleting that object closes what it opened.
 * Results come back through callbacks tied to Qt signals, and several of these may delete the very
 * object that reports, which is why the destructors disconnect first and leave some Qt objects to
 * the event loop. The backend keeps no state between calls.
 */
#include "OvQtMediaBackend.h"

#include "OvVideoSurface.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QSound>
#include <QVideoWidget>
#include <QtDebug>

#include <memory>
#include <type_traits>

namespace {

QAudio::Mode qtMode(OvAudioMode mode)
{
    return mode == OvAudioMode::Input ? QAudio::AudioInput : QAudio::AudioOutput;
}

// Only the rate and the channel count vary; samples are always 16-bit signed little-endian, so 16
// kHz mono is 32000 bytes a second.
QAudioFormat qtFormat(const OvPcmFormat &pcm)
{
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

// Qt lists the devices of every audio plugin; the ALSA plugin adds its converters ("lavrate",
// "upmix", ...) beside the sound server's real devices. Only one plugin is listed: the one that gives
// a default device of either kind (the sound server, even while it has no speaker), else the first
// that has devices (plain ALSA). Listing is slow (the ALSA plugin reads its configuration each time),
// so each kind is listed once.
QList<QAudioDeviceInfo> soundDevices(QAudio::Mode mode)
{
    QString realm;
    for (const QAudioDeviceInfo &info :
         {QAudioDeviceInfo::defaultOutputDevice(), QAudioDeviceInfo::defaultInputDevice()}) {
        // The output's default is asked first and the input's counts only when there is none, so
        // both kinds of list normally come from the same plugin.
        if (realm.isEmpty() && !info.isNull())
            realm = info.realm();
    }
    QList<QAudioDeviceInfo> devices;
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(mode)) {
        // An empty name means the default device in findAudioDevice(), so a nameless entry could
        // never be chosen.
        if (info.deviceName().isEmpty())
            continue;
        // Without any default device, the first named device of this kind settles the plugin for
        // the rest of the loop.
        if (realm.isEmpty())
            realm = info.realm();
        if (info.realm() != realm)
            continue;
        // What a speaker plays is not a microphone.
        if (mode == QAudio::AudioInput && info.deviceName().endsWith(QLatin1String(".monitor")))
            continue;
        devices.append(info);
    }
    return devices;
}

QAudioDeviceInfo findAudioDevice(QAudio::Mode mode, const QString &name)
{
    if (name.isEmpty())
        return mode == QAudio::AudioOutput ? QAudioDeviceInfo::defaultOutputDevice()
                                           : QAudioDeviceInfo::defaultInputDevice();
    for (const QAudioDeviceInfo &info : soundDevices(mode)) {
        if (info.deviceName() == name)
            return info;
    }
    // One left out of the lists, named on purpose (a speaker's monitor, to hear what it plays).
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(mode)) {
        if (info.deviceName() == name)
            return info;
    }
    // A null info has an empty name, so audioDevice() returns an empty string and openAudio()
    // reports that there is no such device.
    return QAudioDeviceInfo();
}

// Owns a started QAudioInput or QAudioOutput. m_io is the QIODevice that Qt made for the samples
// and belongs to m_device; it is null when the caller supplied a device of its own.
template <typename Device>
class AudioStream final : public IOvAudioStream
{
public:
    AudioStream(std::unique_ptr<Device> device, QIODevice *io)
        : m_device(std::move(device))
        , m_io(io)
    {
    }
    ~AudioStream() override
    {
        m_io = nullptr;
        // A QIODevice supplied by the caller must still exist here, because Qt may use it until
        // the stream has stopped.
        m_device->stop();
    }
    QIODevice *device() const override { return m_io; }
    int bufferSize() const override { return m_device->bufferSize(); }
    int bytesFree() const override
    {
        // QAudioInput has no bytesFree(), so the choice is made at compile time; a plain if would
        // not compile for it.
        if constexpr (std::is_same<Device, QAudioOutput>::value)
            return m_device->bytesFree();
        else
            return 0;
    }
    qint64 processedUSecs() const override { return m_device->processedUSecs(); }
    bool hasFailed() const override
    {
        // Only the destructor stops the stream, so a stopped state seen here means that it ended
        // by itself. An underrun or a read or write error alone does not count as a failure.
        return m_device->state() == QAudio::StoppedState || m_device->error() == QAudio::FatalError
            || m_device->error() == QAudio::OpenError;
    }

private:
    std::unique_ptr<Device> m_device;
    QIODevice *m_io;
};

// Takes over the device: on success it moves into the returned stream, on failure it is deleted on
// return. error must not be null, which openAudio() ensures.
template <typename Device>
IOvAudioStream *startAudio(std::unique_ptr<Device> device, int bufferBytes, QIODevice *own, QString *error)
{
    // Qt heeds the size only when it is set before start(); zero or less leaves the choice to Qt.
    if (bufferBytes > 0)
        device->setBufferSize(bufferBytes);
    QIODevice *io = nullptr;
    // With the caller's device, start() returns nothing, so only error() shows whether the stream
    // opened. Without one, a null result is a failure too.
    if (own)
        device->start(own);
    else
        io = device->start();
    if ((!own && !io) || device->error() != QAudio::NoError) {
        *error = QStringLiteral("did not open, error %1").arg(int(device->error()));
        device->stop();
        return nullptr;
    }
    return new AudioStream<Device>(std::move(device), io);
}

// Runs one camera into a surface and passes on its pictures and failures. context is the receiver
// of both connections, so Qt drops them when it is destroyed.
class CameraSource final : public IOvCameraSource
{
public:
    CameraSource(const QCameraInfo &info, QObject *context, std::function<void(const QImage &)> onFrame,
                 std::function<void(const QString &)> onFailed)
        : m_camera(std::make_unique<QCamera>(info))
        , m_surface(std::make_unique<OvVideoSurface>())
    {
        // The surface may be handed frames on the framework's threads: they reach the context's thread.
        QObject::connect(m_surface.get(), &OvVideoSurface::frameReady, context,
                         [onFrame](const QImage &frame) { onFrame(frame); });
        // The handler below captures the camera and copies, not this, so onFailed may delete the
        // CameraSource: the camera itself lives on until the event loop deletes it.
        QCamera *camera = m_camera.get();
        const QString id = info.deviceName();
        QObject::connect(camera, QOverload<QCamera::Error>::of(&QCamera::error), context, [camera, id, onFailed]() {
            qWarning() << "vostra: camera" << id << "failed:" << camera->errorString();
            onFailed(camera->errorString());
        });
        m_camera->setViewfinder(m_surface.get());
        m_camera->start();
    }
    ~CameraSource() override
    {
        stop();
        // The framework may be inside one of the camera's signals right now.
        m_camera->disconnect();
        m_surface->disconnect();
        // release() keeps the unique_ptr from deleting at once, and deleteLater() waits for the
        // event loop. The camera is queued before the surface it draws into.
        m_camera.release()->deleteLater();
        m_surface.release()->deleteLater();
    }
    void stop() override
    {
        m_camera->stop();
        // After stop() the camera is still loaded; unload() is what gives up its resources.
        m_camera->unload();
    }

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<OvVideoSurface> m_surface;
};

// Decodes one file, starting in the constructor. Deleting it ends the reports, even from within
// one of its own callbacks.
class SoundDecoding final : public IOvSoundDecoding
{
public:
    SoundDecoding(const QString &path, const OvPcmFormat &wanted, QObject *context,
                  std::function<void(const OvPcmBlock &)> onBlock, std::function<void()> onFinished,
                  std::function<void(const QString &)> onFailed)
        : m_decoder(std::make_unique<QAudioDecoder>())
    {
        QAudioDecoder *decoder = m_decoder.get();
        decoder->setAudioFormat(qtFormat(wanted));
        decoder->setSourceFilename(path);
        // The callbacks may delete this object: they touch only what they hold themselves.
        QObject::connect(decoder, &QAudioDecoder::bufferReady, context, [decoder, onBlock]() {
            // Must live until onBlock returns, because block.data points into it; a receiver that
            // needs the samples later has to copy them.
            const QAudioBuffer buffer = decoder->read();
            // The format is read from the buffer and not from wanted, so the block describes what
            // the decoder really delivered.
            const QAudioFormat f = buffer.format();
            OvPcmBlock block;
            block.sampleRate = f.sampleRate();
            block.channels = f.channelCount();
            const bool isInt = f.sampleType() == QAudioFormat::SignedInt && f.byteOrder() == QAudioFormat::LittleEndian;
            const bool isFloat = f.sampleType() == QAudioFormat::Float;
            // A bit count of 0 marks a layout that is not described further, such as unsigned or
            // big-endian integers; 16-bit signed little-endian gives 16 and 32-bit float gives 32.
            block.sampleBits = isInt || isFloat ? f.sampleSize() : 0;
            block.isFloat = isFloat;
            block.data = buffer.constData();
            // Counts the samples of all channels together: 960 stereo frames give 1920.
            block.sampleCount = buffer.sampleCount();
            block.byteCount = buffer.byteCount();
            onBlock(block);
        });
        QObject::connect(decoder, &QAudioDecoder::finished, context, [onFinished]() { onFinished(); });
        QObject::connect(decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), context,
                         [decoder, onFailed]() { onFailed(decoder->errorString()); });
        // Comes last, so that the connections are in place before the first signal.
        decoder->start();
    }
    ~SoundDecoding() override
    {
        // Disconnecting before stop() keeps whatever stop() emits away from the callbacks.
        m_decoder->disconnect();
        m_decoder->stop();
        // A decoder may be inside one of its own signals right now.
        m_decoder.release()->deleteLater();
    }

private:
    std::unique_ptr<QAudioDecoder> m_decoder;
};

// Plays into a video widget that belongs to videoParent, while the player belongs to this object.
// Either may go first: m_widget turns null once the parent has deleted the widget.
class MediaPlayer final : public IOvMediaPlayer
{
public:
    MediaPlayer(QWidget *videoParent, OvMediaPlayerCallbacks callbacks)
        : m_player(std::make_unique<QMediaPlayer>())
        , m_widget(new QVideoWidget(videoParent))
    {
        m_widget->setAspectRatioMode(Qt::KeepAspectRatio);
        m_player->setVideoOutput(m_widget.data());
        QMediaPlayer *player = m_player.get();
        // The callbacks are connected as they are, and calling an empty std::function throws, so
        // all four must be set.
        QObject::connect(player, &QMediaPlayer::positionChanged, player, callbacks.positionChanged);
        QObject::connect(player, &QMediaPlayer::durationChanged, player, callbacks.durationChanged);
        // stop() leaves the status at LoadedMedia: only a video played to its end gives EndOfMedia.
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [end = callbacks.endOfMedia](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia)
                                 end();
                         });
        QObject::connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), player,
                         [player, failed = callbacks.failed](QMediaPlayer::Error error) {
                             qWarning() << "media player error" << error << player->errorString();
                             failed(player->errorString());
                         });
    }
    ~MediaPlayer() override
    {
        // Nothing more is reported to an owner that is going away.
        m_player->disconnect();
        m_player->stop();
        m_player.reset();
    }
    QWidget *videoWidget() const override { return m_widget; }
    // A default-made QMediaContent is null, which makes Qt drop the current media.
    void setUrl(const QUrl &url) override { m_player->setMedia(url.isEmpty() ? QMediaContent() : QMediaContent(url)); }
    QUrl url() const override { return m_player->media().request().url(); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    void stop() override { m_player->stop(); }
    int state() const override
    {
        // Translated by name, so the interface's numbers do not depend on Qt's; any other state
        // counts as stopped.
        switch (m_player->state()) {
        case QMediaPlayer::PlayingState:
            return PlayingState;
        case QMediaPlayer::PausedState:
            return PausedState;
        default:
            return StoppedState;
        }
    }
    qint64 position() const override { return m_player->position(); }
    qint64 duration() const override { return m_player->duration(); }

private:
    std::unique_ptr<QMediaPlayer> m_player;
    QPointer<QVideoWidget> m_widget; // its parent's
};

} // namespace

QStringList OvQtMediaBackend::audioDevices(OvAudioMode mode) const
{
    QStringList names;
    for (const QAudioDeviceInfo &info : soundDevices(qtMode(mode)))
        names.append(info.deviceName());
    return names;
}

QString OvQtMediaBackend::audioDevice(OvAudioMode mode, const QString &name) const
{
    // Turns an empty name into the default device's real one; a name that is not found gives an
    // empty string.
    return findAudioDevice(qtMode(mode), name).deviceName();
}

QList<OvCameraDevice> OvQtMediaBackend::cameras() const
{
    QList<OvCameraDevice> cameras;
    for (const QCameraInfo &info : QCameraInfo::availableCameras())
        cameras.append({info.deviceName(), info.description()});
    return cameras;
}

IOvAudioStream *OvQtMediaBackend::openAudio(OvAudioMode mode, const QString &name, const OvPcmFormat &pcm,
                                            int bufferBytes, QIODevice *own, QString *error)
{
    // Stands in when the caller wants no reason, so the code below can write to error without
    // testing it.
    QString reason;
    if (!error)
        error = &reason;
    const QAudioDeviceInfo info = findAudioDevice(qtMode(mode), name);
    const QAudioFormat format = qtFormat(pcm);
    if (info.isNull()) {
        *error = QStringLiteral("no such device");
        return nullptr;
    }
    // An unsupported format is refused and not replaced by a near one, since the caller's samples
    // are laid out for exactly this rate and channel count.
    if (!info.isFormatSupported(format)) {
        *error = QStringLiteral("cannot take %1 Hz, %2 channels").arg(pcm.sampleRate).arg(pcm.channels);
        return nullptr;
    }
    if (mode == OvAudioMode::Input)
        return startAudio(std::make_unique<QAudioInput>(info, format), bufferBytes, own, error);
    return startAudio(std::make_unique<QAudioOutput>(info, format), bufferBytes, own, error);
}

IOvCameraSource *OvQtMediaBackend::openCamera(const QString &id, QObject *context,
                                              std::function<void(const QImage &)> onFrame,
                                              std::function<void(const QString &)> onFailed)
{
    // Null means only that no camera has this id, and onFailed is not called for it. A camera that
    // is found but fails later is still returned and reports through onFailed.
    for (const QCameraInfo &info : QCameraInfo::availableCameras()) {
        if (info.deviceName() == id)
            return new CameraSource(info, context, std::move(onFrame), std::move(onFailed));
    }
    return nullptr;
}

IOvSoundDecoding *OvQtMediaBackend::decodeFile(const QString &path, const OvPcmFormat &wanted, QObject *context,
                                               std::function<void(const OvPcmBlock &)> onBlock,
                                               std::function<void()> onFinished,
                                               std::function<void(const QString &)> onFailed)
{
    // Never null: a file that cannot be read shows only through onFailed.
    return new SoundDecoding(path, wanted, context, std::move(onBlock), std::move(onFinished), std::move(onFailed));
}

void OvQtMediaBackend::playSound(const QString &path)
{
    // Plays on its own after the call; the caller gets nothing to stop it with and does not learn
    // of a failure.
    QSound::play(path);
}

IOvMediaPlayer *OvQtMediaBackend::createMediaPlayer(QWidget *videoParent, OvMediaPlayerCallbacks callbacks)
{
    // The caller owns the player, but the picture inside it stays a child of videoParent.
    return new MediaPlayer(videoParent, std::move(callbacks));
}
