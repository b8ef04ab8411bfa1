/*
 * Turns folder and file names into full paths and checks where they really lead once symbolic
 * links are followed. Failures come back as an empty string, false or Failed; join and
 * resolveInside leave their result parameter untouched then.
 */
#include "LaunchPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace LaunchPaths {

namespace {

bool realPathOf(const std::string &path, std::string &result, int &error)
{
    // With a null buffer realpath allocates the text with malloc, so it has to be released with
    // free.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        error = errno;
        return false;
    }
    result = resolved.get();
    return true;
}

} // namespace

std::string appFolder()
{
    // The link's target can be longer than any fixed buffer: grow until it fits whole.
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink cuts a long target without saying so; only a length below the buffer size
        // proves the whole target was read.
        if (static_cast<size_t>(length) < buffer.size()) {
            const std::string exe(buffer.data(), static_cast<size_t>(length));
            const size_t slash = exe.rfind('/');
            if (exe.empty() || exe[0] != '/' || slash == std::string::npos)
                return {};
            // "/opt/app/run" gives "/opt/app", while "/run" gives "/", since an empty result would
            // mean failure.
            return slash == 0 ? std::string("/") : exe.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool join(const std::string &folder, const std::string &relative, std::string &result)
{
    if (folder.empty())
        return false;
    std::string joined = folder;
    if (joined.back() != '/')
        joined += '/';
    joined += relative;
    // PATH_MAX counts the closing null byte, so the longest accepted path has PATH_MAX - 1
    // characters.
    if (joined.size() >= PATH_MAX)
        return false;
    result = joined;
    return true;
}

Resolve resolveInside(const std::string &folder, const std::string &path, std::string &realPath,
                      int &error)
{
    error = 0;
    std::string realFolder;
    std::string resolved;
    if (!realPathOf(folder, realFolder, error) || !realPathOf(path, resolved, error))
        return Resolve::Failed;
    // The closing slash keeps siblings out: without it "/opt/app2/x" would pass as lying inside
    // "/opt/app".
    if (realFolder.back() != '/')
        realFolder += '/';
    if (resolved.compare(0, realFolder.size(), realFolder) != 0)
        return Resolve::Outside;
    realPath = resolved;
    return Resolve::Inside;
}

} // namespace LaunchPaths
