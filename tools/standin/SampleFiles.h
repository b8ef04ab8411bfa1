#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Small real files the stand-in serves: zip archives, PDF documents, PNG pictures,
// and reproducible generated content for large downloads.
namespace SampleFiles {

// Lower-case hexadecimal MD5 of a byte string.
std::string md5Hex(const std::string& data);

// Incremental MD5 for content that never sits whole in memory.
class Md5
{
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;
    void add(const char* data, size_t length);
    std::string hex();

private:
    void* m_ctx;
};

// A zip archive (entries stored uncompressed) holding the given name/content pairs.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries);

// A valid PDF document of A4-like pages: each page shows the given ASCII lines, its number
// ("Page n of m") and, across its middle, a band of its own colour (pdfBandColour), so a
// screen grab tells the pages apart.
std::string makePdf(const std::vector<std::string>& lines, int pages = 1);
// The band colour (0xRRGGBB) of page n, counting from 1; the colours repeat after 12 pages.
uint32_t pdfBandColour(int page);
// The page count of the sample PDFs of the class materials.
constexpr int samplePdfPages = 12;

// A width x height RGB PNG picture with a simple pattern in the given colours.
std::string makePng(int width, int height, uint32_t rgbA, uint32_t rgbB);

// A mono 16-bit PCM WAV file with a sine tone.
std::string makeWav(int sampleRate, int frequency, int milliseconds);

// Reproducible pseudo-random bytes: the content of a generated file of a given seed,
// addressable at any offset so it can be streamed without being held.
void generatedBytes(uint64_t seed, uint64_t offset, char* out, size_t length);
std::string generatedMd5(uint64_t seed, uint64_t size);

bool writeFile(const std::string& path, const std::string& data);
bool readFile(const std::string& path, std::string* data);

} // namespace SampleFiles
