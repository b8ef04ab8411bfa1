/*
 * Assembles a PNG chunk by chunk in memory, with lengths and checksums computed here.
 */
#include "TestPictures.h"

#include <QtEndian>
#include <zlib.h>

namespace TestPictures {

QByteArray pngDeclaring(quint32 width, quint32 height)
{
    auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out(4, 0);
        // The length counts the data alone, while the checksum below runs over the type and the
        // data.
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        out += type + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(quint32(crc32(crc32(0, reinterpret_cast<const Bytef *>(type.constData()), 4),
                                            reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))),
                              crc.data());
        return out + crc;
    };
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // One filter byte and three bytes per pixel: width 10 gives 31 bytes, and 4096 or more gives
    // 12289.
    const QByteArray row(1 + 3 * int(qMin<quint32>(width, 4096)), 0);
    // qCompress puts a four-byte length before the zlib stream, which PNG does not expect.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(row).mid(4))
        + chunk("IEND", QByteArray());
}

} // namespace TestPictures
