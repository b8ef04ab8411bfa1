#include "OvOpusEncoder.h"

#include "OvOpusLibrary.h"
#include "OvSoundFormat.h"

#include <QtDebug>

OvOpusEncoder::OvOpusEncoder(int bitrate)
{
    const OvOpusLibrary *lib = OvOpusLibrary::get();
    if (!lib)
        return; // no codec: nothing is sent, as with an encoder that could not be made
    int error = OPUS_OK;
    m_encoder
        = lib->opus_encoder_create(OvSoundFormat::kSampleRate, OvSoundFormat::kChannels, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        qWarning("vostra: Opus encoder not created: %s", lib->opus_strerror(error));
        m_encoder = nullptr;
        return;
    }
    lib->opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(bitrate > 0 ? bitrate : OvSoundFormat::kBitrate));
    // Members lose packets on a busy broker; in-band FEC costs little and lets the next frame help.
    lib->opus_encoder_ctl(m_encoder, OPUS_SET_INBAND_FEC(1));
    lib->opus_encoder_ctl(m_encoder, OPUS_SET_PACKET_LOSS_PERC(5));
}

OvOpusEncoder::~OvOpusEncoder()
{
    const OvOpusLibrary *lib = OvOpusLibrary::get(); // loaded: the codec was made with it
    if (m_encoder)
        lib->opus_encoder_destroy(m_encoder);
}

QByteArray OvOpusEncoder::encode(const qint16 *frame)
{
    const OvOpusLibrary *lib = OvOpusLibrary::get(); // loaded: the codec was made with it
    if (!m_encoder)
        return {};
    QByteArray out(OvSoundFormat::kMaxOpusBytes, Qt::Uninitialized);
    const int n = lib->opus_encode(m_encoder, frame, OvSoundFormat::kFrameSamples,
                                   reinterpret_cast<unsigned char *>(out.data()), out.size());
    if (n <= 0) {
        qWarning("vostra: Opus encoding failed: %s", lib->opus_strerror(n));
        return {};
    }
    out.truncate(n);
    return out;
}
