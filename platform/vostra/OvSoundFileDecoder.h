#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class IOvSoundDecoding;
struct OvPcmBlock;

// Decodes a whole sound file into the engine's format (48 kHz mono 16-bit) on the owner's thread's
// event loop; the decoding itself runs in the media framework's threads (in the media plugin). Files longer than
// kMaxSeconds are refused rather than filling the memory.
class OvSoundFileDecoder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxSeconds = 30 * 60;

    explicit OvSoundFileDecoder(QObject *parent = nullptr);
    ~OvSoundFileDecoder() override;

    // Starts decoding; a running decode is abandoned first. decoded or failed follows, never inside this call.
    void decode(const QString &path);
    void cancel();
    bool isBusy() const { return m_decoder != nullptr || m_pending; }

    // Mono 48 kHz from interleaved samples of any rate and channel count (linear interpolation).
    static QVector<qint16> toEngineFormat(const QVector<float> &interleaved, int channels, int rate);

signals:
    void decoded(const QVector<qint16> &pcm);
    void failed(const QString &reason);

private:
    void take(const OvPcmBlock &block);
    void finish();
    void fail(const QString &reason);

    std::unique_ptr<IOvSoundDecoding> m_decoder;
    // A failure found before decoding, reported from the event loop.
    bool m_pending = false;
    quint64 m_generation = 0;
    QVector<float> m_samples; // interleaved, as the decoder gave them
    int m_channels = 0;
    int m_rate = 0;
};
