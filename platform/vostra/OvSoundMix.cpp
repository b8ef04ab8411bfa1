/*
 * Sources are summed with add() into a 32-bit accumulator and clipped once in store(), so peaks
 * that cancel each other out survive unclipped.
 */
#include "OvSoundMix.h"

#include "OvMicLevelMeter.h"

#include <cstdlib>

void OvSoundMix::add(qint32 *acc, const qint16 *in, int samples, int percent)
{
    if (percent == 100) {
        for (int i = 0; i < samples; ++i)
            acc[i] += in[i];
        return;
    }
    for (int i = 0; i < samples; ++i)
        acc[i] += qint32(qint64(in[i]) * percent / 100);
}

void OvSoundMix::store(qint16 *out, const qint32 *acc, int samples, int percent)
{
    for (int i = 0; i < samples; ++i) {
        const qint64 v = qint64(acc[i]) * percent / 100;
        out[i] = qint16(qBound<qint64>(-32768, v, 32767));
    }
}

int OvSoundMix::level(const qint16 *in, int samples)
{
    int peak = 0;
    for (int i = 0; i < samples; ++i)
        peak = qMax(peak, std::abs(int(in[i])));
    // A sample of -32768 has the magnitude 32768, which would turn negative in 16 bits, hence the
    // cap.
    return OvMicLevelMeter::levelOf(qint16(qMin(peak, 32767)));
}
