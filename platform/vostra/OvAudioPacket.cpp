/*
 * Packs a sound frame into bytes and checks and unpacks it again; parse() accepts exactly what
 * serialize() builds from a frame of allowed size.
 */
#include "OvAudioPacket.h"

#include "OvSoundFormat.h"

#include <QtEndian>

namespace {
const char kMagic[4] = {'O', 'V', 'A', '1'};
}

QByteArray OvAudioPacket::serialize() const
{
    // Checked in debug builds only: an empty or larger frame would be refused by parse() at the
    // other end.
    Q_ASSERT(!opus.isEmpty() && opus.size() <= OvSoundFormat::kMaxOpusBytes);
    QByteArray out(kHeaderBytes, Qt::Uninitialized);
    uchar *p = reinterpret_cast<uchar *>(out.data());
    std::copy(kMagic, kMagic + 4, p);
    qToBigEndian<quint32>(sequence, p + 4);
    qToBigEndian<qint64>(captureUs, p + 8);
    qToBigEndian<quint16>(quint16(opus.size()), p + 16);
    out.append(opus);
    return out;
}

std::optional<OvAudioPacket> OvAudioPacket::parse(const QByteArray &bytes)
{
    // Sizes are checked before anything is read or copied.
    if (bytes.size() <= kHeaderBytes || bytes.size() > kMaxBytes)
        return std::nullopt;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    if (!std::equal(kMagic, kMagic + 4, reinterpret_cast<const char *>(p)))
        return std::nullopt;
    const int length = qFromBigEndian<quint16>(p + 16);
    // The length field must match the bytes that follow the header: with 60 Opus bytes the packet
    // has 78, and 78 - 18 gives 60. A cut or padded packet fails here.
    if (length == 0 || length > OvSoundFormat::kMaxOpusBytes || length != bytes.size() - kHeaderBytes)
        return std::nullopt;
    OvAudioPacket packet;
    packet.sequence = qFromBigEndian<quint32>(p + 4);
    packet.captureUs = qFromBigEndian<qint64>(p + 8);
    packet.opus = bytes.mid(kHeaderBytes);
    return packet;
}
