/*
 * Grades a round trip or a loss share by the first inclusive upper limit it fits under, so 100 ms
 * gives 2 and 101 ms gives 3.
 */
#include "OvLinkQuality.h"

namespace OvLinkQuality {

int ofRoundTrip(int ms)
{
    if (ms < 0)
        return 6;
    if (ms <= 50)
        return 1;
    if (ms <= 100)
        return 2;
    if (ms <= 200)
        return 3;
    if (ms <= 400)
        return 4;
    if (ms <= 800)
        return 5;
    return 6;
}

int ofLoss(double fraction)
{
    // Not measured, whereas a negative round trip counts as the worst.
    if (fraction < 0)
        return 0;
    if (fraction <= 0.01)
        return 1;
    if (fraction <= 0.03)
        return 2;
    if (fraction <= 0.08)
        return 3;
    if (fraction <= 0.15)
        return 4;
    if (fraction <= 0.30)
        return 5;
    return 6;
}

} // namespace OvLinkQuality
