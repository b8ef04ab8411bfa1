#pragma once

#include "IOvMediaBackend.h"

// The media backend on QtMultimedia, the code of libtarvo_media.so (tests that look inside link it
// directly). The calls that open something run on the thread the object is used on afterwards.
class OvQtMediaBackend final : public IOvMediaBackend
{
public:
    QStringList audioDevices(OvAudioMode mode) const override;
    QString audioDevice(OvAudioMode mode, const QString &name) const override;
    QList<OvCameraDevice> cameras() const override;
    IOvAudioStream *openAudio(OvAudioMode mode, const QString &name, const OvPcmFormat &format, int bufferBytes,
                              QIODevice *own, QString *error) override;
    IOvCameraSource *openCamera(const QString &id, QObject *context, std::function<void(const QImage &)> onFrame,
                                std::function<void(const QString &)> onFailed) override;
    IOvSoundDecoding *decodeFile(const QString &path, const OvPcmFormat &wanted, QObject *context,
                                 std::function<void(const OvPcmBlock &)> onBlock, std::function<void()> onFinished,
                                 std::function<void(const QString &)> onFailed) override;
    void playSound(const QString &path) override;
    IOvMediaPlayer *createMediaPlayer(QWidget *videoParent, OvMediaPlayerCallbacks callbacks) override;
};
