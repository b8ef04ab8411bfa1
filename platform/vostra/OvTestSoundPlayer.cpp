/*
 * Decodes a sound file completely into memory, then opens a speaker that pulls those bytes from an
 * endless read device. play() starts the decoder, whose callbacks collect blocks and, at the end,
 * call startOutput(). Errors at either stage go through fail(), which releases everything before
 * it reports. play() first calls stop(), so two plays never overlap.
 */
#include "OvTestSoundPlayer.h"

#include "OvMediaBackend.h"

#include <QFileInfo>
#include <QIODevice>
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
    // An endless sound has no real count, so a fixed 1 MiB is reported on top of what QIODevice
    // has buffered; an empty sound reports 0.
    qint64 bytesAvailable() const override { return m_pcm.isEmpty() ? 0 : (1 << 20) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        if (m_pcm.isEmpty())
            return 0;
        qint64 done = 0;
        // Fills the whole request, wrapping as often as needed: with 10 bytes of sound, position 8
        // and maxlen 5, it copies 2 bytes, wraps to 0, copies 3 and leaves the position at 3.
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
    // Members are destroyed in reverse order of declaration, which would free the loop before the
    // output reading from it; stop() closes the output first.
    stop();
}

void OvTestSoundPlayer::play(const QString &path, const QString &device)
{
    stop();
    if (device.isEmpty()) {
        fail(QStringLiteral("no speaker"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("no such file: %1").arg(path));
        return;
    }
    IOvMediaBackend *media = OvMediaBackend::get();
    if (!media) {
        fail(QStringLiteral("no media plugin"));
        return;
    }
    m_active = true;
    m_device = device;
    m_pcm.clear();
    m_decoder.reset(media->decodeFile(
        path, playFormat(), this,
        [this](const OvPcmBlock &block) {
            const OvPcmFormat want = playFormat();
            if (block.sampleRate != want.sampleRate || block.channels != want.channels || block.sampleBits != 16
                || block.isFloat) {
                // The decoder would not convert: playing these bytes as our format would be noise.
                fail(QStringLiteral("decoder gave another format"));
                return;
            }
            m_pcm.append(static_cast<const char *>(block.data), block.byteCount);
        },
        [this]() { startOutput(); },
        [this](const QString &reason) { fail(QStringLiteral("cannot decode: %1").arg(reason)); }));
}

void OvTestSoundPlayer::startOutput()
{
    // After a failed block m_active is false, so a later end-of-file callback opens nothing; a
    // second one finds m_output set.
    if (!m_active || m_output)
        return;
    // Whole frames only, or the loop would swap the channels on each turn.
    const int frameBytes = playFormat().channels * 2;
    // Two 16-bit channels make 4-byte frames, so 10 bytes are cut to 8.
    m_pcm.truncate(m_pcm.size() - m_pcm.size() % frameBytes);
    if (m_pcm.isEmpty()) {
        fail(QStringLiteral("the file holds no sound"));
        return;
    }
    m_loop = std::make_unique<Loop>(m_pcm);
    m_loop->open(QIODevice::ReadOnly);
    IOvMediaBackend *media = OvMediaBackend::get();
    QString error;
    m_output.reset(media ? media->openAudio(OvAudioMode::Output, m_device, playFormat(), 0, m_loop.get(), &error)
                         : nullptr);
    if (!m_output) {
        fail(QStringLiteral("speaker %1 did not open").arg(m_device));
        return;
    }
}

void OvTestSoundPlayer::fail(const QString &reason)
{
    qWarning() << "vostra: test sound:" << reason;
    stop();
    // Emitted last, when all state is cleared, so a slot may call play() again.
    emit failed(reason);
}

void OvTestSoundPlayer::stop()
{
    m_active = false;
    // Safe from inside the decoder's own callbacks.
    m_decoder.reset();
    // The output goes before the loop, because it was given a bare pointer to it.
    m_output.reset();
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
    return m_active ? m_device : QString();
}
