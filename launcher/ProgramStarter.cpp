#include "ProgramStarter.h"

#include <cerrno>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace ProgramStarter {

namespace {

long long nowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Returns once the child has ended or the time is up; a child still running is left alone.
void waitForChild(pid_t child, int waitMs)
{
    const long long deadline = nowMs() + waitMs;
    for (;;) {
        const pid_t done = waitpid(child, nullptr, WNOHANG);
        // ECHILD: already reaped for us (SIGCHLD ignored by whoever started the launcher).
        if (done == child || (done < 0 && errno != EINTR))
            return;
        if (nowMs() >= deadline)
            return;
        const timespec step {0, 5 * 1000 * 1000};
        nanosleep(&step, nullptr);
    }
}

} // namespace

int start(const std::string &program, const std::vector<std::string> &args, int waitMs)
{
    std::vector<char *> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return error;
    waitForChild(child, waitMs);
    return 0;
}

} // namespace ProgramStarter
