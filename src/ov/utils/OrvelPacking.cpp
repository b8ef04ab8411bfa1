#include "utils/OrvelPacking.h"

#include <cmath>

double colorToValue(const QColor &color)
{
    const quint32 v = (quint32(color.alpha()) << 24) | (quint32(color.blue()) << 16)
                      | (quint32(color.green()) << 8) | quint32(color.red());
    return double(v);
}

QColor valueToColor(double value)
{
    quint32 v = 0;
    if (std::isfinite(value)) {
        // Wrap modulo 2^32 instead of an out-of-range cast, which is undefined.
        const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
        v = quint32(qint64(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    }
    if (v == 0)
        v = 0xFFFF0000u;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24));
}

int packPoint(int x, int y)
{
    // Shift as unsigned: a negative y must not be undefined behaviour.
    return int((quint32(y) << 16) | (quint32(x) & 0xFFFFu));
}

QPoint unpackPoint(qint64 value)
{
    const quint32 v = quint32(value);
    return QPoint(int(v & 0xFFFFu), int(v >> 16));
}
