#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <type_traits>

// Lenient reads of service answers and stored records: a missing key or a value of another JSON
// type gives empty text or 0, and no answer is rejected for its content.
namespace OrvelJson {

inline QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A number from outside as an integer of type T. JSON allows any size (1e300), and casting a
// double beyond T's range is undefined, so it is clamped to T's range first; the fraction is cut
// toward zero. A value that is no number gives `otherwise`.
template <typename T>
T integerOf(const QJsonValue &value, T otherwise = 0)
{
    static_assert(std::is_integral<T>::value && std::is_signed<T>::value, "a signed integer type");
    if (!value.isDouble())
        return otherwise;
    const double number = value.toDouble();
    // The lowest value of a signed type is a power of two, so both bounds are exact doubles.
    constexpr double lowest = double(std::numeric_limits<T>::min());
    if (std::isnan(number))
        return 0;
    if (number <= lowest)
        return std::numeric_limits<T>::min();
    if (number >= -lowest)
        return std::numeric_limits<T>::max();
    return static_cast<T>(number);
}

// A whole number that fits an int; anything else, fractions and huge numbers too, gives 0.
inline int numberOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    const int number = integerOf<int>(value);
    return double(number) == value.toDouble() ? number : 0;
}

} // namespace OrvelJson
