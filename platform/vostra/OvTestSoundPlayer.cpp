#include "OvTestSoundPlayer.h"

#include <QAudioDecoder>
#include <QAudioOutput>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>

// Hands the decoded sound to the speaker again and again.
class OvTestSoundPlayer::Loop : public QIODevice
{
public:
    explicit Loop(const QByteArray &pcm)
        : m_pcm(pcm)
    {
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pcm.isEmpty() ? 0 : (1 << 20) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        if (m_pcm.isEmpty())
            return 0;
        qint64 done = 0;
        while (done < maxlen) {
            const qint64 chunk = qMin(maxlen - done, qint64(m_pcm.size()) - m_pos);
            std::memcpy(data + done, m_pcm.constData() + m_pos, size_t(chunk));
            done += chunk;
            m_pos = (m_pos + chunk) % m_pcm.size();
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pcm;
    qint64 m_pos = 0;
};

OvTestSoundPlayer::OvTestSoundPlayer(QObject *parent)
    : QObject(parent)
{
}

OvTestSoundPlayer::~OvTestSoundPlayer()
{
    stop();
}

QAudioFormat OvTestSoundPlayer::playFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

void OvTestSoundPlayer::play(const QString &path, const QAudioDeviceInfo &device)
{
    stop();
    if (device.isNull()) {
        fail(QStringLiteral("no speaker"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("no such file: %1").arg(path));
        return;
    }
    m_active = true;
    m_device = device;
    m_pcm.clear();
    m_decoder = std::make_unique<QAudioDecoder>();
    m_decoder->setAudioFormat(playFormat());
    m_decoder->setSourceFilename(path);
    connect(m_decoder.get(), &QAudioDecoder::bufferReady, this, [this]() {
        const QAudioBuffer buffer = m_decoder->read();
        if (buffer.format() != playFormat()) {
            // The decoder would not convert: playing these bytes as our format would be noise.
            fail(QStringLiteral("decoder gave another format"));
            return;
        }
        m_pcm.append(buffer.constData<char>(), buffer.byteCount());
    });
    connect(m_decoder.get(), &QAudioDecoder::finished, this, &OvTestSoundPlayer::startOutput);
    connect(m_decoder.get(), QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this,
            [this]() { fail(QStringLiteral("cannot decode: %1").arg(m_decoder->errorString())); });
    m_decoder->start();
}

void OvTestSoundPlayer::startOutput()
{
    if (!m_active || m_output)
        return;
    // Whole frames only, or the loop would swap the channels on each turn.
    const int frameBytes = playFormat().bytesPerFrame();
    m_pcm.truncate(m_pcm.size() - m_pcm.size() % frameBytes);
    if (m_pcm.isEmpty()) {
        fail(QStringLiteral("the file holds no sound"));
        return;
    }
    m_loop = std::make_unique<Loop>(m_pcm);
    m_loop->open(QIODevice::ReadOnly);
    m_output = std::make_unique<QAudioOutput>(m_device, playFormat());
    m_output->start(m_loop.get());
    if (m_output->error() != QAudio::NoError) {
        fail(QStringLiteral("speaker %1 did not open").arg(m_device.deviceName()));
        return;
    }
}

void OvTestSoundPlayer::fail(const QString &reason)
{
    qWarning() << "vostra: test sound:" << reason;
    stop();
    emit failed(reason);
}

void OvTestSoundPlayer::stop()
{
    m_active = false;
    if (m_decoder) {
        m_decoder->disconnect(this);
        m_decoder->stop();
        // A decoder may be inside one of its own signals right now.
        m_decoder.release()->deleteLater();
    }
    if (m_output) {
        m_output->stop();
        m_output.reset();
    }
    m_loop.reset();
    m_pcm.clear();
}

bool OvTestSoundPlayer::isActive() const
{
    return m_active;
}

qint64 OvTestSoundPlayer::processedUSecs() const
{
    return m_output ? m_output->processedUSecs() : 0;
}

QString OvTestSoundPlayer::deviceName() const
{
    return m_active ? m_device.deviceName() : QString();
}
