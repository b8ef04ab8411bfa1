// tarvo-standin: the local stand-in of the service's HTTP API, for tests and local runs.
#include "StandInServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: tarvo-standin [--http-port N] [--https-port N] [--cert-dir DIR] [--data-dir DIR]\n"
                 "                     [--today YYYY-MM-DD] [--threads N] [--exit-with-stdin]\n"
                 "  port 0 picks a free port, -1 leaves that listener off\n");
}

bool parseInt(const char* text, int* value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end)
        return false;
    *value = int(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    StandInServer::Options options;
    options.certDir = "standin";
    bool exitWithStdin = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--http-port" && hasValue && parseInt(argv[i + 1], &options.httpPort)) {
            ++i;
        } else if (arg == "--https-port" && hasValue && parseInt(argv[i + 1], &options.httpsPort)) {
            ++i;
        } else if (arg == "--threads" && hasValue && parseInt(argv[i + 1], &options.threads) && options.threads > 0) {
            ++i;
        } else if (arg == "--cert-dir" && hasValue) {
            options.certDir = argv[++i];
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--today" && hasValue) {
            options.today = argv[++i];
        } else if (arg == "--exit-with-stdin") {
            exitWithStdin = true;
        } else {
            usage();
            return 2;
        }
    }
    if (options.dataDir.empty())
        options.dataDir = options.certDir + "/data";

    // Signals are taken by sigwait below, not by whichever worker thread they land on.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    StandInServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "tarvo-standin: %s\n", error.c_str());
        return 1;
    }
    std::printf("standin ready http=%d https=%d\n", server.httpPort(), server.httpsPort());
    std::fflush(stdout);

    if (exitWithStdin) {
        // The test that started us is gone when its end of the pipe closes.
        std::thread([] {
            char buffer[256];
            while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
            }
            kill(getpid(), SIGTERM);
        }).detach();
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    // Idle keep-alive connections would hold the worker threads for seconds; nothing is
    // left to save, so close the listeners and leave at once.
    server.stopListening();
    std::fflush(stdout);
    std::_Exit(0);
}
