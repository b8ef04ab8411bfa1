#include "LaunchConfig.h"

#include "LaunchPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

namespace {

const char kConfigFile[] = "config/LaunchConfig.ini";
const char kKey[] = "current";

enum ReadResult { LineRead = 0, AtEnd = 1, ReadError = -1 };

// One line without its line end; a config saved on Windows ends its lines in CR LF, so a CR
// before the end goes too. AtEnd still carries the last line when it has no line end.
int readLine(FILE *file, std::string &line)
{
    line.clear();
    char *buffer = nullptr;
    size_t capacity = 0;
    const ssize_t length = getline(&buffer, &capacity, file);
    if (length < 0) {
        std::free(buffer);
        return std::ferror(file) ? ReadError : AtEnd;
    }
    line.assign(buffer, static_cast<size_t>(length));
    std::free(buffer);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return std::feof(file) ? AtEnd : LineRead;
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
    FILE *file = std::fopen(configPath.c_str(), "re");
    if (!file)
        return false;

    const std::string key = std::string(kKey) + "=";
    std::string line;
    for (;;) {
        const int result = readLine(file, line);
        if (result == ReadError)
            break;
        const size_t at = line.find(key);
        if (at != std::string::npos) {
            name = line.substr(at + key.size());
            removeQuotes(name);
            removeSpaces(name);
            break; // the first line with the key wins
        }
        if (result == AtEnd)
            break;
    }
    std::fclose(file);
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
