#pragma once

#include <string>

// Which installed version is current, as named by the launch config that the main program
// writes when it installs a version.
class LaunchConfig
{
public:
    enum class Status {
        Loaded,      // a usable version name and the path of its folder
        FileMissing, // the launch config could not be opened
        NoVersion,   // no line holds the key, or the name must not be used as a folder
        PathError,   // the version folder's path could not be built
    };

    // Reads <launcherFolder>/config/LaunchConfig.ini.
    Status load(const std::string &launcherFolder);

    const std::string &versionName() const { return m_versionName; }
    // Empty unless load() returned Loaded.
    std::string versionPath() const { return m_versionPath; }

    // The value of the first line that contains "current=", with every double quote and space
    // taken out. False (and an empty name) when the file cannot be opened or is no regular file;
    // an empty name when no line within the first 64 kB holds the key.
    static bool readCurrentVersion(const std::string &configPath, std::string &name);

    // The name is only ever used as one folder directly inside the launcher folder: nothing
    // that points elsewhere (".", "..", separators) and no control characters.
    static bool isUsableVersionName(const std::string &name);

private:
    std::string m_versionName;
    std::string m_versionPath;
};
