/*
 * Writes a short text report when the process receives a fatal signal, then hands the signal on to
 * whoever handled it before. Installing copies the texts into fixed buffers, saves the earlier
 * signal actions and sets the handler; the handler later reads those globals without taking the
 * lock. Install and uninstall share that lock, and the saved actions are what both the handler and
 * uninstall put back.
 */
#include "crash.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <unistd.h>

namespace {

// The position in this list is also the index into g_previous, so both are walked with the same
// counter.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
const int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler reads is prepared at install time: the handler may not allocate.
char g_dir[PATH_MAX - 64];
char g_app[128];
char g_version[64];
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
// A type the handler may read and write while other code is interrupted. It is not set back, so a
// process writes at most one report per crash sequence, even across a later install.
volatile sig_atomic_t g_reporting = 0;
std::mutex g_installLock;

// Room for the handler when the crash is a stack overflow of the installing thread.
alignas(16) char g_altStack[64 * 1024];

// Cuts text that is too long to size - 1 characters and turns null into empty text; the result is
// terminated in both cases.
void copyText(char *dst, size_t size, const char *src)
{
    if (!src)
        src = "";
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// --- async-signal-safe formatting -------------------------------------------------------------

struct Out
{
    // Large enough for the report's path as well as its header, so one buffer serves both in turn.
    char buf[PATH_MAX + 256];
    size_t len = 0;
    void add(const char *s)
    {
        while (*s && len + 1 < sizeof(buf))
            buf[len++] = *s++;
        buf[len] = '\0';
    }
    // Digits come out lowest first into tmp and are then copied in reverse. 255 in base 16 with
    // four digits gives "ff", is padded to "ff00" and lands as "00ff". The do loop makes zero
    // print as "0".
    void addNumber(unsigned long long v, unsigned base = 10, int minDigits = 1)
    {
        char tmp[32];
        int n = 0;
        do {
            unsigned d = v % base;
            tmp[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
            v /= base;
        } while (v && n < 30);
        while (n < minDigits && n < 30)
            tmp[n++] = '0';
        while (n > 0 && len + 1 < sizeof(buf))
            buf[len++] = tmp[--n];
        buf[len] = '\0';
    }
    // write may take only part of the text, so it goes on from where it stopped. An error drops
    // the rest; the buffer is empty afterwards either way.
    void flushTo(int fd)
    {
        size_t done = 0;
        while (done < len) {
            ssize_t w = write(fd, buf + done, len - done);
            if (w <= 0)
                break;
            done += size_t(w);
        }
        len = 0;
        buf[0] = '\0';
    }
};

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "?";
    }
}

int indexOf(int sig)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return -1;
}

void writeReport(int sig, const siginfo_t *info)
{
    Out out;
    out.add(g_dir);
    out.add("/crash-");
    out.addNumber(static_cast<unsigned long long>(getpid()));
    out.add("-");
    out.addNumber(static_cast<unsigned long long>(sig));
    out.add(".txt");
    // A report left by an earlier process with the same id and signal is overwritten.
    int fd = open(out.buf, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    out.len = 0;
    if (fd < 0)
        return;

    out.add("Application: ");
    out.add(g_app);
    out.add("\nVersion: ");
    out.add(g_version);
    out.add("\nProcess: ");
    out.addNumber(static_cast<unsigned long long>(getpid()));
    out.add("\nTime: ");
    out.addNumber(static_cast<unsigned long long>(time(nullptr)));
    out.add("\nSignal: ");
    out.addNumber(static_cast<unsigned long long>(sig));
    out.add(" (");
    out.add(signalName(sig));
    out.add(")\n");
    if (info) {
        out.add("Code: ");
        // Signals sent by a process can carry a negative code, which addNumber cannot take: -6 is
        // written as "-" and 6. Widening before the negation keeps the smallest int from
        // overflowing.
        if (info->si_code < 0) {
            out.add("-");
            out.addNumber(static_cast<unsigned long long>(-static_cast<long long>(info->si_code)));
        } else {
            out.addNumber(static_cast<unsigned long long>(info->si_code));
        }
        out.add("\nAddress: 0x");
        out.addNumber(reinterpret_cast<unsigned long long>(info->si_addr), 16, 16);
        out.add("\n");
    }
    out.add("Backtrace:\n");
    // The header goes to the file before the backtrace is taken, so a fault while walking a
    // damaged stack still leaves these facts behind.
    out.flushTo(fd);

    void *frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    fsync(fd);
    close(fd);
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    int idx = indexOf(sig);
    // Only the first crash writes a report; a fault inside the report goes straight on.
    if (!g_reporting) {
        g_reporting = 1;
        writeReport(sig, info);
    }
    if (idx >= 0) {
        // Changing a copy keeps the saved action as it was, so crUninstall still restores SIG_IGN.
        struct sigaction previous = g_previous[idx];
        if (previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;  // an ignored fault would only come back
        sigaction(sig, &previous, nullptr);
    } else {
        signal(sig, SIG_DFL);
    }
    // Blocked while we are in here: delivered again to the earlier handler (or the default
    // action) as soon as this handler returns.
    raise(sig);
}

} // namespace

int crInstall(const CrInstallInfo &info)
{
    // The terminator has to fit too; a longer folder is refused because a cut path would name
    // another folder.
    if (!info.reportDir || !*info.reportDir || strlen(info.reportDir) >= sizeof(g_dir))
        return -1;
    std::lock_guard<std::mutex> lock(g_installLock);
    copyText(g_dir, sizeof(g_dir), info.reportDir);
    copyText(g_app, sizeof(g_app), info.appName);
    copyText(g_version, sizeof(g_version), info.appVersion);
    // Only the texts change on a repeated install. Setting the handlers again would save
    // onFatalSignal as its own predecessor, and a crash would keep coming back to it.
    if (g_installed)
        return 0;

    // backtrace() loads its unwinder on first use, which may allocate: do that now, not in the handler.
    void *warmUp[2];
    backtrace(warmUp, 2);

    stack_t current;
    // A thread that already has an alternate stack keeps it.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ss;
        memset(&ss, 0, sizeof(ss));
        ss.ss_sp = g_altStack;
        ss.ss_size = sizeof(g_altStack);
        sigaltstack(&ss, nullptr);
    }

    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sa.sa_sigaction = onFatalSignal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(kSignals[i], &sa, &g_previous[i]);
    }
    g_installed = true;
    return 0;
}

int crUninstall()
{
    std::lock_guard<std::mutex> lock(g_installLock);
    if (!g_installed)
        return 0;
    // This also replaces handlers that others set after crInstall. The alternate stack stays
    // registered, which is valid because its memory is static.
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
    return 0;
}
