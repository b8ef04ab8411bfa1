#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// One frame of a member's sound as it travels: a fixed header, then the Opus bytes.
//   "OVA1" | sequence (u32, big endian) | capture time (µs since the epoch, i64) | length (u16) | Opus
// The sender is not inside: the channel knows it from where the packet came.
struct OvAudioPacket
{
    static constexpr int kHeaderBytes = 4 + 4 + 8 + 2;
    static constexpr int kMaxBytes = kHeaderBytes + 1275;

    quint32 sequence = 0;
    qint64 captureUs = 0;
    QByteArray opus;

    QByteArray serialize() const;
    // Empty for anything that is not exactly one packet of an allowed size (the caller logs it).
    static std::optional<OvAudioPacket> parse(const QByteArray &bytes);
};
