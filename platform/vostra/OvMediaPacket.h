#pragma once

#include <QByteArray>
#include <QtGlobal>

// One media frame on the channel: a fixed header before the encoded data, all numbers big-endian.
//    0  4  "OVMF"
//    4  1  version (1)
//    5  1  kind (1 video as JPEG, 2 audio)
//    6  2  picture width (video; 0 otherwise)
//    8  2  picture height (video; 0 otherwise)
//   10  2  reserved (0)
//   12  4  sequence number, per sender and kind
//   16  8  capture time, milliseconds since the epoch
//   24  .. data
struct OvMediaPacket {
    enum Kind : quint8 {
        Video = 1,
        Audio = 2,
    };

    static constexpr int kHeaderBytes = 24;
    // Largest packet sent or accepted (a 320 x 240 JPEG is 10 to 30 KiB).
    static constexpr int kMaxPacketBytes = 256 * 1024;
    // Largest picture accepted; the header and the JPEG's own size must both fit.
    static constexpr int kMaxWidth = 640;
    static constexpr int kMaxHeight = 480;

    quint8 kind = Video;
    quint16 width = 0;
    quint16 height = 0;
    quint32 sequence = 0;
    qint64 captureMs = 0;
    QByteArray data;

    QByteArray encode() const;
    // False for anything that is not a packet of a known kind within the limits.
    static bool decode(const QByteArray &bytes, OvMediaPacket *out);
};
