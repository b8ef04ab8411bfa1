/*
 * Builds small files byte by byte in memory: zip, PDF, PNG and WAV, plus a seeded byte stream for
 * downloads too large to hold. The put helpers append integers in the byte order a format wants,
 * and the make functions assemble whole documents from them. Nothing here depends on the clock or
 * on random state, so equal arguments give the same content and the same MD5 while the libraries
 * stay the same. writeFile() and readFile() move whole files to and from disk.
 */
#include "SampleFiles.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace SampleFiles {

namespace {

// Low byte first, as zip and WAV need: 0x0800 becomes 00 08.
void put16(std::string& s, uint16_t v)
{
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xff));
}

// High byte first, as PNG needs: a length of 13 becomes 00 00 00 0d.
void put32be(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s.push_back(char((v >> (8 * i)) & 0xff));
}

uint64_t splitmix(uint64_t x)
{
    // The addition comes first because the later steps would turn an input of 0 into 0.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The fields a local entry header and a central directory entry share: version needed,
// flags, method, time, date, CRC, sizes, name length, extra length.
void putEntryFields(std::string& s, uint32_t crc, uint32_t size, uint16_t nameLength)
{
    // 2020-01-01 00:00 in DOS format, so the archive is the same on every run.
    const uint16_t dosTime = 0;
    // DOS dates pack the years since 1980, the month and the day: (40 << 9) | (1 << 5) | 1 =
    // 0x5021.
    const uint16_t dosDate = uint16_t(((2020 - 1980) << 9) | (1 << 5) | 1);
    put16(s, 20);
    put16(s, 0x0800); // names are UTF-8
    put16(s, 0);      // stored
    put16(s, dosTime);
    put16(s, dosDate);
    put32(s, crc);
    // Written twice, as compressed and uncompressed size; the two are equal because entries are
    // stored.
    put32(s, size);
    put32(s, size);
    put16(s, nameLength);
    put16(s, 0);
}

void pngChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below also covers the four type
    // letters.
    put32be(out, uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put32be(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

} // namespace

Md5::Md5()
    : m_ctx(EVP_MD_CTX_new())
{
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_md5(), nullptr);
}

Md5::~Md5()
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx));
}

void Md5::add(const char* data, size_t length)
{
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), data, length);
}

// Finishes the digest, so call it once, after the last add(). Each byte gives two digits, 0x0f
// becoming "0f".
std::string Md5::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), digest, &len);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}

std::string md5Hex(const std::string& data)
{
    Md5 md5;
    md5.add(data.data(), data.size());
    return md5.hex();
}

// Writes each entry's header and content in turn while collecting the central directory, which
// follows at the end. Sizes and offsets are 32-bit and the entry count is 16-bit, so content must
// stay within those ranges. Names are written as given, including "../". One entry "a" holding
// "hi" takes 33 bytes, its directory record 47 and the end record 22.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out;
    std::string central;
    for (const auto& [name, content] : entries) {
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
        // Taken before the header is appended, since the directory must point at the start of the
        // header.
        const uint32_t offset = uint32_t(out.size());
        put32(out, 0x04034b50);
        putEntryFields(out, crc, uint32_t(content.size()), uint16_t(name.size()));
        out += name;
        out += content;

        put32(central, 0x02014b50);
        put16(central, 20); // made by
        putEntryFields(central, crc, uint32_t(content.size()), uint16_t(name.size()));
        // These three are the comment length, the disk number and the internal attributes.
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // A name ending in "/" gets the DOS directory attribute, so unpackers create a folder.
        put32(central, name.size() && name.back() == '/' ? 0x10 : 0);
        put32(central, offset);
        central += name;
    }
    // Must be read before the directory is appended; the end record uses it to find the directory.
    const uint32_t centralOffset = uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint16_t(entries.size()));
    put16(out, uint16_t(entries.size()));
    put32(out, uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

uint32_t pdfBandColour(int page)
{
    // Far apart in hue and brightness, none of them grey or white.
    static const uint32_t colours[12] = { 0xe04040, 0x40a040, 0x4060e0, 0xe0a020, 0xa040c0, 0x20b0b0,
                                          0xf07080, 0x806020, 0x90d030, 0x203080, 0xff6000, 0x008060 };
    // Page 1 takes entry 0 and page 13 takes it again; the added 12 keeps page 0 and below in
    // range.
    return colours[((page - 1) % 12 + 12) % 12];
}

std::string makePdf(const std::vector<std::string>& lines, int pages)
{
    if (pages < 1)
        pages = 1;
    const auto escape = [](const std::string& line) {
        std::string escaped;
        for (char c : line) {
            // Brackets and backslashes delimit or escape PDF strings, so each gets a backslash in
            // front.
            if (c == '(' || c == ')' || c == '\\')
                escaped.push_back('\\');
            escaped.push_back(c);
        }
        return escaped;
    };
    // Objects: 1 catalog, 2 page tree, 3 font, then per page its page object and its content.
    std::vector<std::string> objects = { "<< /Type /Catalog /Pages 2 0 R >>", std::string(),
                                         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" };
    std::string kids;
    for (int page = 1; page <= pages; ++page) {
        const uint32_t colour = pdfBandColour(page);
        char fill[64];
        // PDF wants each component from 0 to 1: 0xe04040 becomes "0.878 0.251 0.251".
        std::snprintf(fill, sizeof fill, "%.3f %.3f %.3f rg\n", ((colour >> 16) & 0xff) / 255.0,
                      ((colour >> 8) & 0xff) / 255.0, (colour & 0xff) / 255.0);
        std::ostringstream stream;
        // The band spans y 250 to 550, and "0 g" then returns to black for the text. Text starts
        // at 740 and steps down by 24, so eight lines, page number included, stay above the band.
        stream << fill << "0 250 612 300 re f\n0 g\n";
        stream << "BT /F1 18 Tf 60 740 Td 24 TL\n";
        for (const std::string& line : lines)
            stream << "(" << escape(line) << ") Tj T*\n";
        stream << "(Page " << page << " of " << pages << ") Tj T*\n";
        stream << "ET\n";
        const std::string content = stream.str();
        // Object numbers start at 1: the first page is object 4 with its content in 5, the next
        // page 6 and 7.
        const size_t pageObject = objects.size() + 1;
        kids += (kids.empty() ? "" : " ") + std::to_string(pageObject) + " 0 R";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents "
                          + std::to_string(pageObject + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    // The page tree sits in slot 2 from the start but can be filled only now, when all page
    // numbers are known.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // An entry must be exactly 20 bytes, which is why a space stands before the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string makePng(int width, int height, uint32_t rgbA, uint32_t rgbB)
{
    std::string raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter byte, hence the "+ 1" in the reserved size.
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            // Diagonal bands blending the two colours.
            const int band = ((x + y) / 16) % 2;
            const uint32_t c = band ? rgbA : rgbB;
            // Runs from 0 to 39 across the width, so with the -20 below the picture brightens from
            // left to right. The result is clamped to a byte.
            const int shade = (x * 40) / (width > 0 ? width : 1);
            for (int k = 2; k >= 0; --k) {
                int v = int((c >> (8 * k)) & 0xff) - 20 + shade;
                raw.push_back(char(v < 0 ? 0 : v > 255 ? 255 : v));
            }
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    // The buffer had the worst-case size; compress2 has put the real length into packedSize.
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32be(header, uint32_t(width));
    put32be(header, uint32_t(height));
    // The explicit length is needed because the text contains zero bytes.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bit, RGB
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", std::string());
    return out;
}

std::string makeWav(int sampleRate, int frequency, int milliseconds)
{
    // Multiplied in 64 bits, since 44100 * 60000 already exceeds an int. 8000 Hz for 600 ms gives
    // 4800 samples, 9600 bytes.
    const uint32_t samples = uint32_t(int64_t(sampleRate) * milliseconds / 1000);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header gives 36 plus the samples.
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double value = std::sin(2.0 * M_PI * frequency * double(i) / sampleRate) * 8000.0;
        put16(out, uint16_t(int16_t(value)));
    }
    return out;
}

void generatedBytes(uint64_t seed, uint64_t offset, char* out, size_t length)
{
    // Each 8-byte word depends only on the seed and its index, so a read may start anywhere.
    // Offset 13 starts in word 1 at byte 5; later words start at byte 0.
    uint64_t word = offset / 8;
    size_t skip = size_t(offset % 8);
    size_t written = 0;
    while (written < length) {
        const uint64_t value = splitmix(seed * 0x100000001b3ULL ^ word);
        for (size_t b = skip; b < 8 && written < length; ++b)
            out[written++] = char((value >> (8 * b)) & 0xff);
        skip = 0;
        ++word;
    }
}

std::string generatedMd5(uint64_t seed, uint64_t size)
{
    Md5 md5;
    std::string buffer(1 << 16, '\0');
    for (uint64_t offset = 0; offset < size; offset += buffer.size()) {
        // The last block may be shorter: 100000 bytes are hashed as 65536 and 34464.
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), size - offset));
        generatedBytes(seed, offset, &buffer[0], n);
        md5.add(buffer.data(), n);
    }
    return md5.hex();
}

bool writeFile(const std::string& path, const std::string& data)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), std::streamsize(data.size()));
    // A failed open makes the write fail as well, so this one test covers both.
    return bool(file);
}

bool readFile(const std::string& path, std::string* data)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    // An empty file puts only the buffer into a failed state, so it still reads as an empty string
    // with true.
    buffer << file.rdbuf();
    *data = buffer.str();
    return true;
}

} // namespace SampleFiles
