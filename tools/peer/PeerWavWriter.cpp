/*
 * Writes a header for an empty sound, then adds each block of samples at the end and goes back to
 * correct the two size fields. Both sizes and the elapsed time are derived from m_samples, so they
 * agree. After a failed write m_failed makes append do nothing until open is called again.
 */
#include "PeerWavWriter.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr qint64 kHeaderBytes = 44;
// The data of a RIFF file is counted in 32 bits.
constexpr qint64 kMaxDataBytes = 0x7fffffffLL - kHeaderBytes;

void putLe32(char *to, quint32 v)
{
    qToLittleEndian<quint32>(v, to);
}
void putLe16(char *to, quint16 v)
{
    qToLittleEndian<quint16>(v, to);
}
} // namespace

bool PeerWavWriter::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char h[kHeaderBytes] = {};
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes. After 480 samples (960 bytes)
    // writeSizes puts 996 here and 960 at offset 40.
    putLe32(h + 4, 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLe32(h + 16, 16);
    putLe16(h + 20, 1); // PCM
    putLe16(h + 22, 1); // mono
    putLe32(h + 24, kRate);
    putLe32(h + 28, kRate * 2);
    putLe16(h + 32, 2);
    putLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    putLe32(h + 40, 0);
    m_samples = 0;
    m_failed = false;
    return m_file.write(h, kHeaderBytes) == kHeaderBytes && m_file.flush();
}

void PeerWavWriter::append(const qint16 *samples, int count)
{
    if (m_failed || !m_file.isOpen() || count <= 0)
        return;
    // Counted in 64 bits, two bytes a sample. A block that would cross the limit is dropped whole,
    // not cut.
    if ((m_samples.load() + count) * 2 > kMaxDataBytes)
        return; // full: what came first stays a valid file
    QByteArray bytes(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint16>(samples[i], bytes.data() + 2 * i);
    if (m_file.write(bytes) != bytes.size()) {
        m_failed = true;
        return;
    }
    m_samples += count;
    if (!writeSizes())
        m_failed = true;
}

bool PeerWavWriter::writeSizes()
{
    const qint64 data = m_samples.load() * 2;
    char riff[4];
    char size[4];
    putLe32(riff, quint32(36 + data));
    putLe32(size, quint32(data));
    // Remembered so that the next append continues after the samples instead of overwriting them
    // from offset 44.
    const qint64 end = m_file.pos();
    const bool ok = m_file.seek(4) && m_file.write(riff, 4) == 4 && m_file.seek(40) && m_file.write(size, 4) == 4
        && m_file.seek(end) && m_file.flush();
    return ok;
}
