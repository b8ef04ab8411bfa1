#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// One run of the launcher: read which version is current and start its main program.
namespace Launcher {

// What happened, as the exit code tells it.
enum ExitCode {
    Started = 0,        // the main program was started
    ConfigMissing = 1,  // the launch config (or the launcher's own folder) could not be found
    VersionInvalid = 2, // no usable version, or its program lies outside the launcher folder
    StartFailed = 3,    // the main program could not be started
};

// How long the launcher waits for the main program before it ends.
constexpr int kWaitMs = 3000;
// The main program's file name inside a version folder.
constexpr const char kProgramName[] = "tarvo";

// `launcherFolder` is the folder of the launcher's executable (empty when unknown); `args` go to
// the main program unchanged. Diagnostics and the error texts go to `err`.
int run(const std::string &launcherFolder, const std::vector<std::string> &args, std::ostream &err,
        int waitMs = kWaitMs);

} // namespace Launcher
