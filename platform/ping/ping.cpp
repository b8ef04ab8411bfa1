/*
 * Runs a series of echo requests to one host and reports results through a callback. init resolves
 * the host to a numeric address; start then blocks its thread for the whole series, trying
 * liboping first and the system ping tool when that cannot run. stop, called from another thread,
 * ends the series early, and release waits for its end before deleting the object. The callback's
 * code is 0 for a reply with its round-trip time, 1 for no answer, 2 for an error line of the tool
 * and 3 for a request that could not be made.
 */
#include "ping.h"
#include "PingToolOutput.h"
#include "SystemLibrary.h"

#include <oping.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

const int kIntervalMs = 1000;  // between two echo requests, as the ping tool does by default
const char *const kToolPaths[] = {"/usr/bin/ping", "/bin/ping"};

enum Backend { Auto, Icmp, Tool };

// liboping, loaded with the first ICMP series rather than linked into the program. The functions
// keep the names and types of <oping.h>.
struct OpingLibrary
{
    decltype(&::ping_construct) ping_construct = nullptr;
    decltype(&::ping_destroy) ping_destroy = nullptr;
    decltype(&::ping_setopt) ping_setopt = nullptr;
    decltype(&::ping_host_add) ping_host_add = nullptr;
    decltype(&::ping_send) ping_send = nullptr;
    decltype(&::ping_iterator_get) ping_iterator_get = nullptr;
    decltype(&::ping_iterator_next) ping_iterator_next = nullptr;
    decltype(&::ping_iterator_get_info) ping_iterator_get_info = nullptr;

    // Null, with the reason logged once, when it cannot be loaded: the ping tool is used then.
    static const OpingLibrary *get()
    {
        // Tried once per run: the static also keeps a null result, so a failed load is not
        // repeated. Threads arriving together wait for the one that loads.
        static const OpingLibrary *const library = load();
        return library;
    }

private:
    static const OpingLibrary *load()
    {
        auto *lib = new OpingLibrary;
        // The soname built against: liboping.so.0.
        if (!SystemLibrary::load(
                "ping:", "oping", 0,
                {pluginEntry("ping_construct", lib->ping_construct), pluginEntry("ping_destroy", lib->ping_destroy),
                 pluginEntry("ping_setopt", lib->ping_setopt), pluginEntry("ping_host_add", lib->ping_host_add),
                 pluginEntry("ping_send", lib->ping_send), pluginEntry("ping_iterator_get", lib->ping_iterator_get),
                 pluginEntry("ping_iterator_next", lib->ping_iterator_next),
                 pluginEntry("ping_iterator_get_info", lib->ping_iterator_get_info)})) {
            delete lib;
            return nullptr;
        }
        return lib;
    }
};

// An unset or unknown value gives Auto, which tries ICMP and then the tool; icmp and tool each
// rule out the other.
Backend backendFromEnvironment()
{
    const char *v = std::getenv("TARVO_PING_BACKEND");
    if (!v)
        return Auto;
    if (std::strcmp(v, "icmp") == 0)
        return Icmp;
    if (std::strcmp(v, "tool") == 0)
        return Tool;
    return Auto;
}

unsigned long roundMs(double ms)
{
    return ms <= 0 ? 0ul : static_cast<unsigned long>(std::lround(ms));
}

class PingInstanceImpl final : public PingInstance
{
public:
    int init(const char *host, int family, int count, int timeoutMs) override;
    void start(PingReplyCallback callback, const void *context) override;
    void stop() override;
    void release() override;

private:
    ~PingInstanceImpl() override = default;

    // Both return false when the backend could not run at all (nothing reported yet).
    bool runIcmp(PingReplyCallback callback, const void *context);
    bool runTool(PingReplyCallback callback, const void *context);
    bool waitInterval(int ms);

    // Guards m_running, m_stopRequested and m_child, shared between the thread in start and those
    // calling stop or release.
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_stopRequested = false;
    pid_t m_child = -1;

    // Set by init, read by start; init refuses while a series runs.
    std::string m_address;  // numeric
    int m_family = AF_UNSPEC;
    int m_count = 0;
    int m_timeoutMs = 0;
};

// Accepts 1 to 1000 requests and timeouts of 1 to 60000 ms. The lock is not held during the name
// lookup, which can take long, so the running check is made again before the fields are written.
int PingInstanceImpl::init(const char *host, int family, int count, int timeoutMs)
{
    if (!host || !*host || count < 1 || count > 1000 || timeoutMs < 1 || timeoutMs > 60000)
        return PingInitBadArguments;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_running)
            return PingInitBusy;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = family == PingIPv4 ? AF_INET : family == PingIPv6 ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_RAW;
    addrinfo *found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return PingInitUnknownHost;
    char text[INET6_ADDRSTRLEN] = {0};
    int af = found->ai_family;
    const void *raw = af == AF_INET6
        ? static_cast<const void *>(&reinterpret_cast<sockaddr_in6 *>(found->ai_addr)->sin6_addr)
        : static_cast<const void *>(&reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr);
    bool ok = inet_ntop(af, raw, text, sizeof(text)) != nullptr;
    freeaddrinfo(found);
    if (!ok)
        return PingInitUnknownHost;

    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running)
        return PingInitBusy;
    m_stopRequested = false;  // a stop counts until the next set-up, so none is lost before start
    m_address = text;
    // The family found, not the one asked for: when neither IPv4 nor IPv6 was requested, both
    // backends still need a definite one.
    m_family = af;
    m_count = count;
    m_timeoutMs = timeoutMs;
    return PingInitOk;
}

void PingInstanceImpl::start(PingReplyCallback callback, const void *context)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A zero count means init has not succeeded yet. After a stop, a new init is needed before
        // anything runs again.
        if (m_running || m_count < 1 || m_stopRequested)
            return;
        m_running = true;
    }
    Backend backend = backendFromEnvironment();
    bool ran = false;
    if (backend != Tool)
        ran = runIcmp(callback, context);
    // A false from runIcmp means no callback was made, so the tool can start from the first
    // request without double reports.
    if (!ran && backend != Icmp)
        ran = runTool(callback, context);
    if (!ran && callback) {
        for (int i = 0; i < m_count; ++i)
            callback(0, 3, context);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_running = false;
    // Notified under the lock, so a waiting release cannot delete the object while notify_all
    // still uses m_changed.
    m_changed.notify_all();
}

// Reaches a series in either place it waits: the signal ends the tool, the notification cuts short
// the pause between ICMP requests. An ICMP send already under way runs to its end first.
void PingInstanceImpl::stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopRequested = true;
    if (m_child > 0)
        kill(m_child, SIGTERM);
    m_changed.notify_all();
}

// Must not be called from the callback: start would still be on the stack below it, m_running
// would stay true and the wait would not end.
void PingInstanceImpl::release()
{
    stop();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return !m_running; });
    }
    delete this;
}

// True when the pause ran its full length, false when a stop came, even one made before the wait
// began.
bool PingInstanceImpl::waitInterval(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopRequested; });
}

bool PingInstanceImpl::runIcmp(PingReplyCallback callback, const void *context)
{
    const OpingLibrary *const op = OpingLibrary::get();
    if (!op)
        return false;
    pingobj_t *obj = op->ping_construct();
    if (!obj)
        return false;
    double timeout = m_timeoutMs / 1000.0;
    int af = m_family;
    op->ping_setopt(obj, PING_OPT_TIMEOUT, &timeout);
    op->ping_setopt(obj, PING_OPT_AF, &af);
    if (op->ping_host_add(obj, m_address.c_str()) != 0) {
        op->ping_destroy(obj);
        return false;
    }
    for (int i = 0; i < m_count; ++i) {
        auto sent = std::chrono::steady_clock::now();
        int replies = op->ping_send(obj);
        if (replies < 0) {
            // No right to raw sockets: only the first send can tell; let the tool take over.
            op->ping_destroy(obj);
            if (i == 0)
                return false;
            // A later failure cannot go over to the tool, as results are already out. The failed
            // request and the rest are reported instead: with a count of 5 and a failure at i = 2,
            // that is three callbacks.
            for (; i < m_count; ++i)
                if (callback)
                    callback(0, 3, context);
            return true;
        }
        double latency = -1.0;
        for (pingobj_iter_t *it = op->ping_iterator_get(obj); it; it = op->ping_iterator_next(it)) {
            size_t len = sizeof(latency);
            op->ping_iterator_get_info(it, PING_INFO_LATENCY, &latency, &len);
        }
        if (callback) {
            if (replies > 0 && latency >= 0)
                callback(roundMs(latency), 0, context);
            else
                callback(static_cast<unsigned long>(m_timeoutMs), 1, context);
        }
        if (i + 1 < m_count) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - sent).count();
            // The pause is what remains of the second: a reply after 30 ms leaves 970. A send
            // longer than the interval leaves 0, and the stop request is still checked.
            if (!waitInterval(int(std::max<long long>(0, kIntervalMs - spent))))
                break;
        }
    }
    op->ping_destroy(obj);
    return true;
}

bool PingInstanceImpl::runTool(PingReplyCallback callback, const void *context)
{
    const char *tool = nullptr;
    for (const char *candidate : kToolPaths) {
        if (access(candidate, X_OK) == 0) {
            tool = candidate;
            break;
        }
    }
    if (!tool)
        return false;

    // Argument list only, no shell: the address is the numeric form resolved by init.
    std::string count = std::to_string(m_count);
    // Whole seconds, rounded up so the tool is not told to wait less than asked: 1500 becomes 2, 1
    // becomes 1.
    std::string wait = std::to_string(std::max(1, (m_timeoutMs + 999) / 1000));
    std::vector<const char *> argv = {"ping", "-n", "-O", "-c", count.c_str(), "-W", wait.c_str(),
                                      m_family == AF_INET6 ? "-6" : "-4", "--", m_address.c_str(),
                                      nullptr};
    // Fixed locale so that the output can be read; nothing else of our environment is passed on.
    const char *envp[] = {"LC_ALL=C", "PATH=/usr/bin:/bin", nullptr};

    int fds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; the copies made by
    // adddup2 as 1 and 2 stay open in the tool.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

    pid_t pid = -1;
    int rc;
    {
        // Check, spawn and the setting of m_child form one step under the lock: a stop either is
        // seen here or finds a pid to signal.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopRequested) {
            // posix_spawn returns a positive error number on failure, so -1 can stand for a stop.
            rc = -1;
        } else {
            rc = posix_spawn(&pid, tool, &actions, nullptr, const_cast<char *const *>(argv.data()),
                             const_cast<char *const *>(envp));
            if (rc == 0)
                m_child = pid;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end has to go, or read would not see the end of the output when the
    // tool exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return rc == -1;  // stopped before it began: nothing more to report
    }

    std::vector<bool> reported(size_t(m_count) + 1, false);
    std::string pending;
    char buf[1024];
    for (;;) {
        pollfd p = {fds[0], POLLIN, 0};
        int ready = poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // A read can end in the middle of a line; the rest stays in pending until its newline
        // arrives.
        pending.append(buf, size_t(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            PingToolLine line = pingParseToolLine(pending.substr(0, eol));
            pending.erase(0, eol + 1);
            // The first result for a sequence number counts. A reply that arrives after its "no
            // answer yet" line is dropped, so a request is reported once at most.
            if (line.kind == PingToolLine::Other || line.sequence < 1 || line.sequence > m_count
                || reported[size_t(line.sequence)])
                continue;
            reported[size_t(line.sequence)] = true;
            if (!callback)
                continue;
            if (line.kind == PingToolLine::Reply)
                callback(roundMs(line.timeMs), 0, context);
            else if (line.kind == PingToolLine::NoAnswer)
                callback(static_cast<unsigned long>(m_timeoutMs), 1, context);
            else
                callback(0, 2, context);
        }
    }
    close(fds[0]);
    // Wait for the end without reaping first, so that stop() can never signal a recycled pid.
    siginfo_t info;
    while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    bool stopped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Cleared between the two waits, while the ended child still holds its pid.
        m_child = -1;
        stopped = m_stopRequested;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Requests the tool never reported on count as lost, unless we ended the series ourselves.
    if (!stopped && callback)
        for (int seq = 1; seq <= m_count; ++seq)
            if (!reported[size_t(seq)])
                callback(static_cast<unsigned long>(m_timeoutMs), 1, context);
    return true;
}

} // namespace

// The caller gives the instance back through release, as the destructor is private.
PingInstance *creatPingInstance()
{
    return new PingInstanceImpl;
}
