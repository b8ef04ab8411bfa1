#pragma once

// Crash reporter of the client. Installing it puts handlers on the fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS). A handler writes one text report into the report folder
// with async-signal-safe calls only, puts the earlier handler back and lets the signal take its
// course again, so the process ends (or a debugger stops) exactly as without the reporter.

struct CrInstallInfo
{
    const char *appName = nullptr;     // written into the report
    const char *appVersion = nullptr;  // written into the report
    const char *reportDir = nullptr;   // folder for the reports; must exist
};

// Returns 0 on success, -1 when the arguments are unusable (no folder, folder path too long).
// A second install replaces the first (report folder, names); the handlers stay installed once.
int crInstall(const CrInstallInfo &info);

// Puts the handlers that were there before crInstall back. Harmless when nothing is installed.
// Reports are named "crash-<pid>-<signal>.txt".
int crUninstall();

