#pragma once

#include <string>

// Paths of the launcher's folder layout. Every path is built whole or not at all: a path that
// would be cut short could name a different file.
namespace LaunchPaths {

// The folder of the launcher's own executable (not argv[0], not the current folder).
// Empty when it cannot be found.
std::string appFolder();

// folder + "/" + relative. False when the result is longer than a path may be.
bool join(const std::string &folder, const std::string &relative, std::string &result);

enum class Resolve {
    Inside,  // the real path lies inside the folder
    Outside, // it exists but lies elsewhere (a symbolic link out of the folder, ...)
    Failed,  // it cannot be resolved; error holds the error number
};

// The real path of `path`, accepted only when it lies inside the real path of `folder`.
Resolve resolveInside(const std::string &folder, const std::string &path, std::string &realPath,
                      int &error);

} // namespace LaunchPaths
