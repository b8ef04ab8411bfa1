#pragma once

#include <cstddef>
#include <string>

// Writing zip archives with minizip. Only this library talks to minizip (see CMakeLists.txt).
namespace minizipw {

struct EntryInfo
{
    std::string name;                      // stored name, '/' between folders
    unsigned long externalAttributes = 0;  // with madeByUnix: the Unix mode in the high 16 bits
    bool madeByUnix = false;               // "version made by" says Unix, so the mode counts
    bool zip64 = false;                    // needed for entries of 4 GiB and more
    int level = -1;                        // deflate level; -1 the default
};

class ZipWriter
{
public:
    ZipWriter();
    ~ZipWriter();  // closes what is still open
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Creates the archive (an existing file of that name is replaced).
    bool open(const std::string &path);
    bool isOpen() const { return m_zip != nullptr; }

    // One entry at a time: begin, write its bytes, end. Entries are deflated.
    bool beginEntry(const EntryInfo &info);
    bool write(const void *data, std::size_t size);
    bool endEntry();

    // Writes the central directory. Also ends an entry left open.
    bool close();

    const std::string &errorString() const { return m_error; }

    // Whether minizip could be loaded; `why` gets the loader's message when not.
    static bool available(std::string *why = nullptr);

private:
    void *m_zip = nullptr;
    bool m_inEntry = false;
    std::string m_error;
};

// Unix mode bits for EntryInfo::externalAttributes.
constexpr unsigned long unixAttributes(unsigned mode) { return static_cast<unsigned long>(mode) << 16; }

} // namespace minizipw
