/*
 * Turns a media frame into channel bytes and back. decode() checks size, magic, version, kind and
 * picture size in turn, and writes to out only when all of them pass.
 */
#include "OvMediaPacket.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr char kMagic[4] = {'O', 'V', 'M', 'F'};
constexpr quint8 kVersion = 1;
} // namespace

QByteArray OvMediaPacket::encode() const
{
    // The zero fill is what sets the reserved bytes 10 and 11; no line below writes them.
    QByteArray bytes(kHeaderBytes, '\0');
    auto *p = reinterpret_cast<uchar *>(bytes.data());
    std::memcpy(p, kMagic, 4);
    p[4] = kVersion;
    p[5] = kind;
    qToBigEndian<quint16>(width, p + 6);
    qToBigEndian<quint16>(height, p + 8);
    qToBigEndian<quint32>(sequence, p + 12);
    qToBigEndian<qint64>(captureMs, p + 16);
    bytes.append(data);
    return bytes;
}

bool OvMediaPacket::decode(const QByteArray &bytes, OvMediaPacket *out)
{
    // A bare header is refused too: 24 bytes fail, 25 go on to the next check.
    if (bytes.size() <= kHeaderBytes || bytes.size() > kMaxPacketBytes)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    if (std::memcmp(p, kMagic, 4) != 0 || p[4] != kVersion)
        return false;
    OvMediaPacket packet;
    packet.kind = p[5];
    packet.width = qFromBigEndian<quint16>(p + 6);
    packet.height = qFromBigEndian<quint16>(p + 8);
    packet.sequence = qFromBigEndian<quint32>(p + 12);
    packet.captureMs = qFromBigEndian<qint64>(p + 16);
    // Only video has its picture size checked; an audio packet keeps the width and height it came
    // with.
    if (packet.kind == Video) {
        if (packet.width == 0 || packet.height == 0 || packet.width > kMaxWidth || packet.height > kMaxHeight)
            return false;
    } else if (packet.kind != Audio) {
        return false;
    }
    packet.data = bytes.mid(kHeaderBytes);
    *out = std::move(packet);
    return true;
}
