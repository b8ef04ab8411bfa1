#include "LaunchConfig.h"

#include "LaunchPaths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char kConfigFile[] = "config/LaunchConfig.ini";
const char kKey[] = "current";
// The config holds a few short lines; whatever lies beyond this is not read.
const size_t kMaxConfigBytes = 64 * 1024;

// At most `limit` bytes of a regular file. False when the path is no regular file (a FIFO, a
// device such as /dev/zero, a folder) or cannot be read: opened without blocking, so that a FIFO
// cannot hold the start, and checked on the open file, so that nothing is swapped in between.
bool readRegularFile(const std::string &path, size_t limit, std::string &content)
{
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    content.resize(limit);
    size_t filled = 0;
    bool ok = true;
    while (filled < limit) {
        const ssize_t n = ::read(fd, &content[filled], limit - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    content.resize(ok ? filled : 0);
    return ok;
}

void removeChar(std::string &text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

void removeQuotes(std::string &text) { removeChar(text, '"'); }
void removeSpaces(std::string &text) { removeChar(text, ' '); }

} // namespace

LaunchConfig::Status LaunchConfig::load(const std::string &launcherFolder)
{
    m_versionName.clear();
    m_versionPath.clear();

    std::string configPath;
    if (!LaunchPaths::join(launcherFolder, kConfigFile, configPath))
        return Status::PathError;
    if (!readCurrentVersion(configPath, m_versionName))
        return Status::FileMissing;
    if (!isUsableVersionName(m_versionName))
        return Status::NoVersion;
    if (!LaunchPaths::join(launcherFolder, m_versionName, m_versionPath)) {
        m_versionPath.clear();
        return Status::PathError;
    }
    return Status::Loaded;
}

bool LaunchConfig::readCurrentVersion(const std::string &configPath, std::string &name)
{
    name.clear();
    std::string content;
    if (!readRegularFile(configPath, kMaxConfigBytes, content))
        return false;

    const std::string key = std::string(kKey) + "=";
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos)
            end = content.size();
        // A config saved on Windows ends its lines in CR LF.
        std::string line = content.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = line.find(key);
        if (at != std::string::npos) {
            name = line.substr(at + key.size());
            removeQuotes(name);
            removeSpaces(name);
            break; // the first line with the key wins
        }
        begin = end + 1;
    }
    return true;
}

bool LaunchConfig::isUsableVersionName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}
