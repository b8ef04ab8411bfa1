#pragma once

// Intervals of the transfer rules. The program uses the defaults; tests shorten them so that no
// test waits for a real 30 s.
class OrvelHttpTiming
{
public:
    OrvelHttpTiming() = delete;

    static constexpr int kDefaultSpeedWindowMs = 30000;
    static constexpr double kMinimumSpeedKBps = 50.0;

    // How long after its start a speed-tested download is measured.
    static int speedTestWindowMs();
    static void setSpeedTestWindowMs(int ms);

    // Every request's time limit is multiplied by this factor (1.0 in the program).
    static double timeoutScale();
    static void setTimeoutScale(double scale);
    static int scaledTimeout(int timeoutMs);
};
