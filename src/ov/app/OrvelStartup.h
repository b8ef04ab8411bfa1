#pragma once

#include <QString>

class OrvelApp;

// The start and exit sequence of the program, shared by main() and the start-up tests.
namespace OrvelStartup {

// Qt attributes that must be set before the application object exists.
void setApplicationAttributes();

// The memory allocator's options, once, before any thread starts. Threads that hand buffers to
// each other (a download's network, reading and writing threads) otherwise make glibc give freed
// memory back to the system and fault it in again many times a second; blocks of up to 32 MiB
// (page pictures) come from the heap. Options the user set through the environment
// (MALLOC_TRIM_THRESHOLD_, MALLOC_MMAP_THRESHOLD_, GLIBC_TUNABLES) are left alone.
void setAllocatorOptions();

// The application font: "Microsoft YaHei" at 9 points. That family is not installed on Linux, so it
// is substituted by an installed CJK font while keeping the family name.
void setApplicationFont();

// Selects live engine type 2, builds the models and controllers and asks for the sign-in window.
void start(OrvelApp &app);
// The deployment's settings of the own-picture effects: the drawn test face, the face finder's file.
void applyEffectSettings();

// After an optional update: the launcher to start once the event loop has ended and the application
// object, and with it the single-instance guard, is gone (else the new version meets the old guard).
void requestLauncherStart(const QString &launcherPath);
QString requestedLauncher();
// Starts the requested launcher detached, if any; false when one was requested and did not start.
bool startRequestedLauncher();

} // namespace OrvelStartup
