// The allocator's options, apart from the rest of the start so that programs which measure one
// part of the program (benchmarks) can run under the same options without its windows.
#include "app/OrvelStartup.h"

#include <QByteArray>
#include <QtGlobal>

#include <malloc.h>

namespace OrvelStartup {

void setAllocatorOptions()
{
    // Free memory at the top of a heap is returned only beyond this much: a few MiB covers what a
    // download has in flight between its threads, and stays small beside the program's size.
    constexpr int kTrimThresholdBytes = 4 * 1024 * 1024;
    // Setting any threshold stops glibc from raising its mmap threshold as large blocks are freed,
    // which left at 128 KiB would give every larger block a mapping of its own, fresh from the
    // system each time: a PDF page picture (8 MB at zoom 200, drawn anew for each page) would cost
    // a page fault every 4 KiB on every page. Blocks up to 32 MiB (glibc's own upper bound for
    // the raised threshold) come from the heap and use its memory again.
    constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") && !tunables.contains("mmap_threshold"))
        mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    if (qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_") || tunables.contains("trim_threshold"))
        return;
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

} // namespace OrvelStartup
