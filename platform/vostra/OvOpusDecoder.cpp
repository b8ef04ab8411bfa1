#include "OvOpusDecoder.h"

#include "OvOpusLibrary.h"
#include "OvSoundFormat.h"

#include <QtDebug>

OvOpusDecoder::OvOpusDecoder()
{
    const OvOpusLibrary *lib = OvOpusLibrary::get();
    if (!lib)
        return; // no codec: every frame is dropped, as with a decoder that could not be made
    int error = OPUS_OK;
    m_decoder = lib->opus_decoder_create(OvSoundFormat::kSampleRate, OvSoundFormat::kChannels, &error);
    if (error != OPUS_OK) {
        qWarning("vostra: Opus decoder not created: %s", lib->opus_strerror(error));
        m_decoder = nullptr;
    }
}

OvOpusDecoder::~OvOpusDecoder()
{
    const OvOpusLibrary *lib = OvOpusLibrary::get(); // loaded: the codec was made with it
    if (m_decoder)
        lib->opus_decoder_destroy(m_decoder);
}

QVector<qint16> OvOpusDecoder::decode(const QByteArray &opus)
{
    const OvOpusLibrary *lib = OvOpusLibrary::get(); // loaded: the codec was made with it
    if (!m_decoder || opus.isEmpty() || opus.size() > OvSoundFormat::kMaxOpusBytes) {
        qWarning("vostra: dropped a sound frame of %d bytes", int(opus.size()));
        return {};
    }
    const auto *data = reinterpret_cast<const unsigned char *>(opus.constData());
    // The packet says how long it plays; anything but one of our frames is refused before decoding.
    const int samples = lib->opus_packet_get_nb_samples(data, opus.size(), OvSoundFormat::kSampleRate);
    if (samples != OvSoundFormat::kFrameSamples) {
        qWarning("vostra: dropped a malformed sound frame (%d bytes, %d samples)", int(opus.size()), samples);
        return {};
    }
    QVector<qint16> pcm(OvSoundFormat::kFrameSamples);
    const int n = lib->opus_decode(m_decoder, data, opus.size(), pcm.data(), pcm.size(), 0);
    if (n != OvSoundFormat::kFrameSamples) {
        qWarning("vostra: dropped a sound frame the codec could not read: %s", n < 0 ? lib->opus_strerror(n) : "short");
        return {};
    }
    return pcm;
}

QVector<qint16> OvOpusDecoder::conceal()
{
    const OvOpusLibrary *lib = OvOpusLibrary::get(); // loaded: the codec was made with it
    QVector<qint16> pcm(OvSoundFormat::kFrameSamples, 0);
    // A failed guess leaves silence in place of the frame.
    if (m_decoder && lib->opus_decode(m_decoder, nullptr, 0, pcm.data(), pcm.size(), 0) < 0)
        pcm.fill(0);
    return pcm;
}
