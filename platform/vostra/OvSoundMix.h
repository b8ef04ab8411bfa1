#pragma once

#include <QtGlobal>

// Sample arithmetic of the mixer: sums in 32 bits, gains in percent, one clip at the end.
class OvSoundMix
{
public:
    // acc[i] += in[i] * percent / 100
    static void add(qint32 *acc, const qint16 *in, int samples, int percent = 100);
    // acc scaled by percent, clipped into 16 bits.
    static void store(qint16 *out, const qint32 *acc, int samples, int percent = 100);
    // Peak of the samples as 0..100 (full scale is 100).
    static int level(const qint16 *in, int samples);
};
