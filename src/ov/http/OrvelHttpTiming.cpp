/*
 * Keeps two process-wide atomic settings; a setter given zero or less puts the default back.
 */
#include "http/OrvelHttpTiming.h"

#include <QtGlobal>

#include <atomic>
#include <cmath>

namespace {
std::atomic<int> g_speedWindowMs{OrvelHttpTiming::kDefaultSpeedWindowMs};
std::atomic<double> g_timeoutScale{1.0};
} // namespace

int OrvelHttpTiming::speedTestWindowMs()
{
    return g_speedWindowMs.load();
}

void OrvelHttpTiming::setSpeedTestWindowMs(int ms)
{
    g_speedWindowMs.store(ms > 0 ? ms : kDefaultSpeedWindowMs);
}

double OrvelHttpTiming::timeoutScale()
{
    return g_timeoutScale.load();
}

void OrvelHttpTiming::setTimeoutScale(double scale)
{
    g_timeoutScale.store(scale > 0 ? scale : 1.0);
}

int OrvelHttpTiming::scaledTimeout(int timeoutMs)
{
    if (timeoutMs <= 0)
        return timeoutMs;
    // A positive limit stays at least 1 ms: 30 at scale 0.01 gives lround(0.3) = 0, which is
    // raised to 1.
    return qMax(1, int(std::lround(timeoutMs * timeoutScale())));
}
