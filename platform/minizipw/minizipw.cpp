/*
 * Writes zip archives through minizip, which is loaded at run time instead of being linked. The
 * function table is filled once and shared by all writers; a writer adds its own archive handle
 * and the state of its current entry. The order is open, then beginEntry, write and endEntry for
 * each entry, then close; failures return false and leave a text in m_error.
 */
#include "minizipw.h"

#include <minizip/zip.h>

#include <dlfcn.h>
#include <mutex>

namespace minizipw {

namespace {

// decltype takes only the signatures from the header, so no symbol of the library is needed at
// link time.
struct Api
{
    decltype(&::zipOpen64) open = nullptr;
    decltype(&::zipOpenNewFileInZip4_64) openEntry = nullptr;
    decltype(&::zipWriteInFileInZip) writeEntry = nullptr;
    decltype(&::zipCloseFileInZip) closeEntry = nullptr;
    decltype(&::zipClose) close = nullptr;
    std::string error;
    bool ok = false;
};

template <typename T>
bool resolve(void *lib, const char *name, T &fn)
{
    fn = reinterpret_cast<T>(dlsym(lib, name));
    return fn != nullptr;
}

// Loading is tried once per process, and a failure is remembered too: later calls give the same
// error.
const Api &api()
{
    static Api a;
    static std::once_flag once;
    std::call_once(once, [] {
        void *lib = nullptr;
        for (const char *name : {"libminizip.so.1", "libminizip.so"}) {
            // DEEPBIND: minizip's calls among its own functions stay inside it.
            lib = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
            if (lib)
                break;
        }
        if (!lib) {
            const char *e = dlerror();
            a.error = std::string("minizip cannot be loaded: ") + (e ? e : "unknown error");
            return;
        }
        // The chain stops at the first name not found, so ok means that all five pointers are set.
        a.ok = resolve(lib, "zipOpen64", a.open) && resolve(lib, "zipOpenNewFileInZip4_64", a.openEntry)
            && resolve(lib, "zipWriteInFileInZip", a.writeEntry)
            && resolve(lib, "zipCloseFileInZip", a.closeEntry) && resolve(lib, "zipClose", a.close);
        if (!a.ok)
            a.error = "minizip lacks a needed function";
    });
    return a;
}

} // namespace

ZipWriter::ZipWriter() = default;

// The result of close() is lost here; a caller who needs to know that the archive was finished
// calls close() first.
ZipWriter::~ZipWriter()
{
    close();
}

bool ZipWriter::available(std::string *why)
{
    const Api &a = api();
    if (!a.ok && why)
        *why = a.error;
    return a.ok;
}

bool ZipWriter::open(const std::string &path)
{
    close();
    const Api &a = api();
    if (!a.ok) {
        m_error = a.error;
        return false;
    }
    m_zip = a.open(path.c_str(), APPEND_STATUS_CREATE);
    if (!m_zip) {
        m_error = "cannot create " + path;
        return false;
    }
    m_error.clear();
    return true;
}

bool ZipWriter::beginEntry(const EntryInfo &info)
{
    if (!m_zip) {
        m_error = "archive not open";
        return false;
    }
    // Entries are written one at a time, so one still open is finished first.
    if (m_inEntry && !endEntry())
        return false;
    zip_fileinfo fi = {};
    fi.external_fa = info.externalAttributes;
    bool ascii = true;
    for (unsigned char c : info.name)
        ascii = ascii && c < 0x80;
    // The high byte names the host system, 3 for Unix, and the low byte the format version, 20 for
    // 2.0; together 788. It tells readers how to take the external attributes.
    const uLong versionMadeBy = info.madeByUnix ? ((3u << 8) | 20u) : 0u;
    // Bit 11 marks the name as UTF-8. It is set only when a byte of 0x80 or above occurs.
    const uLong utf8Flag = ascii ? 0u : (1u << 11);
    // Negative window bits select raw deflate data without a zlib header, as zip entries need.
    int rc = api().openEntry(m_zip, info.name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             info.level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                             versionMadeBy, utf8Flag, info.zip64 ? 1 : 0);
    if (rc != ZIP_OK) {
        m_error = "cannot add entry " + info.name;
        return false;
    }
    m_inEntry = true;
    return true;
}

bool ZipWriter::write(const void *data, std::size_t size)
{
    if (!m_inEntry) {
        m_error = "no entry open";
        return false;
    }
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        // minizip takes an unsigned length, so larger data goes in pieces: 2.5 GiB is written as
        // 1, 1 and 0.5 GiB.
        unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        if (api().writeEntry(m_zip, p, chunk) != ZIP_OK) {
            m_error = "write failed";
            return false;
        }
        p += chunk;
        size -= chunk;
    }
    return true;
}

bool ZipWriter::endEntry()
{
    if (!m_inEntry)
        return true;
    // Cleared before the call, so a failed finish is not tried again by close().
    m_inEntry = false;
    if (api().closeEntry(m_zip) != ZIP_OK) {
        m_error = "cannot finish entry";
        return false;
    }
    return true;
}

bool ZipWriter::close()
{
    if (!m_zip)
        return true;
    bool ok = endEntry();
    // Runs even if the entry could not be finished, so the handle is released; ok still carries
    // the earlier failure.
    if (api().close(m_zip, nullptr) != ZIP_OK) {
        m_error = "cannot finish archive";
        ok = false;
    }
    m_zip = nullptr;
    return ok;
}

} // namespace minizipw
