/*
 * Carries out one launch in a fixed order: load the config, build the program's path, resolve it
 * inside the launcher folder, start it. Each step needs the result of the one before, so the first
 * failure writes its texts to the given stream and its exit code ends the run.
 */
#include "Launcher.h"

#include "LaunchConfig.h"
#include "LaunchPaths.h"
#include "ProgramStarter.h"

#include <ostream>

namespace Launcher {

namespace {

const char kOpenFileError[] = "open file error";
const char kAppPathError[] = "get app path error";
const char kVersionPathError[] = "get version path error";

// Without windows of its own, the launcher gives its two error boxes as title and text.
void showError(std::ostream &err)
{
    err << "Error: the application is corrupt, please uninstall completely and reinstall\n";
}

// The number is an errno value, either from resolving the path or from the start itself.
int failStart(std::ostream &err, int error)
{
    err << "ErrCode:" << error << '\n'
        << "Error2: the application is corrupt, please  uninstall completely and reinstall\n";
    err.flush();
    return StartFailed;
}

// A null diagnostic leaves out the first line, so only the general error text appears.
int fail(std::ostream &err, const char *diagnostic, ExitCode code)
{
    if (diagnostic)
        err << diagnostic << '\n';
    showError(err);
    err.flush();
    return code;
}

} // namespace

int run(const std::string &launcherFolder, const std::vector<std::string> &args, std::ostream &err,
        int waitMs)
{
    if (launcherFolder.empty())
        return fail(err, kAppPathError, ConfigMissing);

    LaunchConfig config;
    switch (config.load(launcherFolder)) {
    case LaunchConfig::Status::Loaded:
        break;
    case LaunchConfig::Status::FileMissing:
        return fail(err, kOpenFileError, ConfigMissing);
    case LaunchConfig::Status::NoVersion:
        return fail(err, nullptr, VersionInvalid);
    case LaunchConfig::Status::PathError:
        return fail(err, kVersionPathError, VersionInvalid);
    }

    std::string program;
    if (!LaunchPaths::join(config.versionPath(), kProgramName, program))
        return fail(err, kVersionPathError, VersionInvalid);

    // Start the resolved path, so what was checked is what runs.
    std::string realProgram;
    int error = 0;
    switch (LaunchPaths::resolveInside(launcherFolder, program, realProgram, error)) {
    case LaunchPaths::Resolve::Inside:
        break;
    case LaunchPaths::Resolve::Outside:
        // The path did resolve, so there is no error number to print.
        return fail(err, nullptr, VersionInvalid);
    case LaunchPaths::Resolve::Failed:
        // A missing program ends here: on Linux ENOENT prints "ErrCode:2" and the exit code is 3.
        return failStart(err, error);
    }

    error = ProgramStarter::start(realProgram, args, waitMs);
    // Started says only that the program was launched; its own exit status is not looked at.
    return error == 0 ? Started : failStart(err, error);
}

} // namespace Launcher
